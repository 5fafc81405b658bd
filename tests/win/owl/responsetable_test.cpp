// Messages reach member functions through the table chain; what nobody
// answers reaches the default procedures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/owl/owl.h"
#include "win/windows.h"

namespace {

// All three lie in the range from WM_USER up, so none collides with a system message. They differ
// in where they are listed: the first in TBase's table alone, the second in both tables, the third
// in neither.
constexpr UINT WM_BASEONLY = WM_USER + 1;
constexpr UINT WM_BOTH = WM_USER + 2;
constexpr UINT WM_NOBODY = WM_USER + 3;

// Records which function answered; no window is needed to route a message.
class TBase : public TWindow {
public:
    TBase() : TWindow(nullptr, "base") {}
    std::vector<std::string> Log;

    // The 99 tells this fallback apart from a handler that leaves Result alone, since the tests
    // start every message with Result 0.
    void DefWndProc(RTMessage msg) override {
        Log.push_back("default");
        msg.Result = 99;
    }
    void DefChildProc(RTMessage) override { Log.push_back("child default"); }
    void DefCommandProc(RTMessage) override { Log.push_back("command default"); }
    void BaseOnly(RTMessage) { Log.push_back("base only"); }
    void BaseBoth(RTMessage) { Log.push_back("base both"); }
    void BaseChild(RTMessage) { Log.push_back("base child 7"); }

    DECLARE_RESPONSE_TABLE(TBase);
};
// The second argument names the next table to search, so a lookup that fails here goes on to
// TWindow's. RESPONSE entries are keyed by message and CHILD_RESPONSE entries by control id.
DEFINE_RESPONSE_TABLE(TBase, TWindow,
    RESPONSE(WM_BASEONLY, &TBase::BaseOnly),
    RESPONSE(WM_BOTH, &TBase::BaseBoth),
    CHILD_RESPONSE(7, &TBase::BaseChild));

class TDerived : public TBase {
public:
    void DerivedBoth(RTMessage msg) {
        Log.push_back("derived both");
        msg.Result = 5;
    }
    // For WM_COMMAND the low word of wParam is the control id and the high word the notification
    // code. MAKELONG(302, 1) is therefore logged as "derived child 302 code 1".
    void DerivedChild(RTMessage msg) {
        Log.push_back("derived child " + std::to_string(msg.WP_Lo()) + " code " +
                      std::to_string(msg.WP_Hi()));
    }

    DECLARE_RESPONSE_TABLE(TDerived);
};
// WM_BOTH is listed again to hide TBase's entry. WM_BASEONLY and child 7 are left out, so they can
// be answered only by going on to the base table.
DEFINE_RESPONSE_TABLE(TDerived, TBase,
    RESPONSE(WM_BOTH, &TDerived::DerivedBoth),
    CHILD_RESPONSE(302, &TDerived::DerivedChild));

// No window stands behind this handle. It only has to be nonzero, because a nonzero lParam is what
// makes a WM_COMMAND a control's notification.
HWND FakeControl() { return reinterpret_cast<HWND>(0x1234); }

TEST(ResponseTable, MessagesGoToTheMostDerivedEntryThenTheBaseThenTheDefault) {
    const struct {
        UINT Message;
        const char* Answer;
        LRESULT Result;
    } cases[] = {
        {WM_BOTH, "derived both", 5},
        {WM_BASEONLY, "base only", 0},
        {WM_NOBODY, "default", 99},
    };
    for (const auto& c : cases) {
        // A fresh window for each case keeps the log down to what this one message caused.
        TDerived window;
        TMessage msg{nullptr, c.Message, 0, 0, 0};
        window.Dispatch(msg);
        // Exactly one entry means that the derived handler ran instead of the base one, not before
        // it. The check also has to stop the test here, as an empty log has no element 0 to read.
        ASSERT_EQ(window.Log.size(), 1u) << c.Answer;
        EXPECT_EQ(window.Log[0], c.Answer);
        EXPECT_EQ(msg.Result, c.Result) << c.Answer;
    }
}

TEST(ResponseTable, ControlNotificationsGoByControlIdThroughTheChain) {
    const struct {
        WPARAM WParam;
        LPARAM LParam;
        const char* Answer;
    } cases[] = {
        {WPARAM(MAKELONG(302, 1)), LPARAM(FakeControl()), "derived child 302 code 1"},
        {WPARAM(MAKELONG(7, 0)), LPARAM(FakeControl()), "base child 7"},
        {WPARAM(MAKELONG(8, 0)), LPARAM(FakeControl()), "child default"},
        // No control: a command, not a notification, even for a listed id.
        {WPARAM(MAKELONG(302, 0)), 0, "command default"},
    };
    for (const auto& c : cases) {
        TDerived window;
        TMessage msg{nullptr, WM_COMMAND, c.WParam, c.LParam, 0};
        window.Dispatch(msg);
        ASSERT_EQ(window.Log.size(), 1u) << c.Answer;
        EXPECT_EQ(window.Log[0], c.Answer);
    }
}

TEST(ResponseTable, FindWalksTheBaseChain) {
    EXPECT_NE(TDerived::ResponseTable.Find(TResponseEntry::Message, WM_BASEONLY), nullptr);
    // Neither table above lists WM_PAINT, so this entry can only come from further up the chain,
    // at TWindow or beyond.
    EXPECT_NE(TDerived::ResponseTable.Find(TResponseEntry::Message, WM_PAINT), nullptr);
    EXPECT_EQ(TDerived::ResponseTable.Find(TResponseEntry::Message, WM_NOBODY), nullptr);
    // Ids and messages are separate keys: 7 as a message is not the child 7.
    EXPECT_EQ(TDerived::ResponseTable.Find(TResponseEntry::Message, 7), nullptr);
    // The search runs from derived to base and not back: TBase knows nothing of the 302 that
    // TDerived adds.
    EXPECT_EQ(TBase::ResponseTable.Find(TResponseEntry::ChildId, 302), nullptr);
}

class TCounted : public TWindow {
public:
    // The counter belongs to the caller and is written in the destructor, so it must outlive the
    // object.
    TCounted(TWindowsObject* parent, int* deleted) : TWindow(parent, "child"), Deleted(deleted) {}
    ~TCounted() override { ++*Deleted; }
    int* Deleted;
};

TEST(WindowsObject, DeletingAParentDeletesItsChildren) {
    int deleted = 0;
    auto* parent = new TWindow(nullptr, "parent");
    auto* first = new TCounted(parent, &deleted);
    auto* second = new TCounted(parent, &deleted);
    second->Attr.Id = 12;
    ASSERT_EQ(parent->Children().size(), 2u);
    EXPECT_EQ(parent->Children()[0], first);
    EXPECT_EQ(parent->ChildWithId(12), second);
    // A child deleted by hand has to leave its parent's list, or deleting the parent would delete
    // it a second time. The final count of 2 is this one plus the one the parent deletes.
    delete first;
    EXPECT_EQ(parent->Children().size(), 1u);
    delete parent;
    EXPECT_EQ(deleted, 2);
}

} // namespace
