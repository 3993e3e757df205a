#include <glib.h>

#include <utility>

#include "shell/post_to_ui.hpp"

namespace miraq::shell {

namespace {

gboolean run_task(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}

void delete_task(gpointer data) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

void post_to_ui(std::function<void()> task) {
  // The default main context is the one the UI thread iterates; g_idle_add is thread-safe.
  g_idle_add_full(G_PRIORITY_DEFAULT, run_task, new std::function<void()>(std::move(task)),
                  delete_task);
}

}  // namespace miraq::shell
