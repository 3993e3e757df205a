// The page's process failing as the engine reports it. The view and the event's arguments are laid
// out the way the runtime's objects are, by the official slot numbers, so a declaration in the
// wrong slot calls the wrong entry here.
#include "platform/win/page_process.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/win/app_origin.hpp"
#include "platform/win/win_text.hpp"

namespace miraq {
namespace {

namespace wv = webview2;

// Entries of a runtime object's table; a slot the code under test should not call records it.
using Entry = void*;
template <class F>
Entry entry(F* function) {
  return reinterpret_cast<Entry>(function);  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
}

struct FakeView {
  const Entry* table;
  wv::ICoreWebView2ProcessFailedEventHandler* handler = nullptr;
  std::vector<std::wstring> navigations;
  int other_calls = 0;
};

HRESULT STDMETHODCALLTYPE no_interface(void* /*self*/, REFIID /*iid*/, void** object) {
  *object = nullptr;
  return E_NOINTERFACE;
}
ULONG STDMETHODCALLTYPE kept(void* /*self*/) { return 1; }  // the test owns the fakes
HRESULT STDMETHODCALLTYPE view_other(FakeView* self) {
  ++self->other_calls;
  return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE view_navigate(FakeView* self, LPCWSTR uri) {
  self->navigations.emplace_back(uri);
  return S_OK;
}
HRESULT STDMETHODCALLTYPE view_add_process_failed(
    FakeView* self, wv::ICoreWebView2ProcessFailedEventHandler* handler, wv::EventToken* token) {
  handler->AddRef();
  self->handler = handler;
  token->value = 1;
  return S_OK;
}

// ICoreWebView2: 3 of IUnknown + 58; Navigate is slot 5, add_ProcessFailed slot 25.
const std::array<Entry, 61>& view_table() {
  static const std::array<Entry, 61> table = [] {
    std::array<Entry, 61> t{};
    t.fill(entry(&view_other));
    t[0] = entry(&no_interface);
    t[1] = entry(&kept);
    t[2] = entry(&kept);
    t[5] = entry(&view_navigate);
    t[25] = entry(&view_add_process_failed);
    return t;
  }();
  return table;
}

// ICoreWebView2ProcessFailedEventArgs2: the kind at slot 3, the reason at 4, the exit code at 5.
struct FakeArgs {
  const Entry* table;
  int kind;
  int reason;
  bool detailed;  // false: a runtime that predates the reasons
};

HRESULT STDMETHODCALLTYPE args_query(FakeArgs* self, REFIID iid, void** object) {
  const GUID* const known[] = {&IID_IUnknown, &wv::iid_process_failed_args,
                               &wv::iid_process_failed_args_2};
  for (const GUID* id : known) {
    if (IsEqualGUID(iid, *id) && (self->detailed || id != &wv::iid_process_failed_args_2)) {
      *object = self;
      return S_OK;
    }
  }
  *object = nullptr;
  return E_NOINTERFACE;
}
HRESULT STDMETHODCALLTYPE args_kind(FakeArgs* self, int* kind) {
  *kind = self->kind;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE args_reason(FakeArgs* self, int* reason) {
  *reason = self->reason;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE args_exit_code(FakeArgs* /*self*/, int* code) {
  *code = -1073741819;  // an access violation
  return S_OK;
}

const std::array<Entry, 6>& args_table() {
  static const std::array<Entry, 6> table{entry(&args_query),  entry(&kept),
                                          entry(&kept),        entry(&args_kind),
                                          entry(&args_reason), entry(&args_exit_code)};
  return table;
}

// Official values of COREWEBVIEW2_PROCESS_FAILED_KIND and _REASON.
constexpr int browser_exited = 0;
constexpr int renderer_exited = 1;
constexpr int renderer_unresponsive = 2;
constexpr int frame_renderer_exited = 3;
constexpr int gpu_exited = 6;
constexpr int unexpected = 0;
constexpr int unresponsive = 1;
constexpr int crashed = 3;
constexpr int out_of_memory = 5;

class PageProcess : public testing::Test {
 protected:
  void SetUp() override {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the runtime's object layout
    state_.view =
        win::ComPtr<wv::ICoreWebView2>::share(reinterpret_cast<wv::ICoreWebView2*>(&view_));
    ASSERT_TRUE(win::watch_page_process(state_));
    ASSERT_NE(view_.handler, nullptr);
  }
  void TearDown() override {
    if (view_.handler != nullptr) view_.handler->Release();
    state_.view.reset();
  }

  void fail(int kind, int reason, bool detailed = true) {
    FakeArgs args{args_table().data(), kind, reason, detailed};
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the runtime's object layout
    view_.handler->Invoke(state_.view.get(),
                          reinterpret_cast<wv::ICoreWebView2ProcessFailedEventArgs*>(&args));
  }

  const std::wstring entry_ = platform::utf8_to_utf16(win::entry_url);
  FakeView view_{view_table().data(), nullptr, {}, 0};
  win::HostState state_;
};

TEST_F(PageProcess, ACrashedPageIsLoadedAgainOnceAndNotAgainWithinTenSeconds) {
  fail(renderer_exited, crashed);
  EXPECT_EQ(view_.navigations, std::vector<std::wstring>{entry_});
  fail(renderer_exited, out_of_memory);
  EXPECT_EQ(view_.navigations, std::vector<std::wstring>{entry_}) << "it would spin";
  EXPECT_EQ(view_.other_calls, 0);
}

TEST_F(PageProcess, OtherFailuresLeaveThePageAndTheLimitAlone) {
  struct Case {
    int kind;
    int reason;
  };
  for (const Case& c : {Case{browser_exited, unexpected}, Case{renderer_unresponsive, unresponsive},
                        Case{frame_renderer_exited, crashed}, Case{gpu_exited, crashed}}) {
    fail(c.kind, c.reason);
    EXPECT_TRUE(view_.navigations.empty()) << "kind " << c.kind;
  }
  // Nor did they use up the reload: the page's own crash, on a runtime without reasons, still
  // brings the page back.
  fail(renderer_exited, crashed, false);
  EXPECT_EQ(view_.navigations, std::vector<std::wstring>{entry_});
  EXPECT_EQ(view_.other_calls, 0);
}

}  // namespace
}  // namespace miraq
