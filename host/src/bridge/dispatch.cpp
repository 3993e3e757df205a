#include "bridge/dispatch.hpp"

#include <utility>

#include "store/data_dir.hpp"

namespace miraq::bridge {

struct Dispatcher::Impl {
  DownloadSettings settings;
};

Dispatcher::Dispatcher(DownloadSettings settings)
    : impl_(std::make_unique<Impl>(Impl{std::move(settings)})) {}

Dispatcher::~Dispatcher() = default;

bool Dispatcher::dispatch(std::string_view name, const nlohmann::json& /*args*/, Completion done) {
  if (name == "get_data_dir") {
    auto dir = store::resolve_app_data_dir();
    Reply reply = dir ? Reply(nlohmann::json(dir->string())) : Reply(dir.error());
    const Completion reply_to = std::move(done);
    reply_to(std::move(reply));
    return true;
  }
  return false;
}

}  // namespace miraq::bridge
