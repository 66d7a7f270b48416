#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/signal.h"

using engine::Connection;
using engine::Signal;

TEST(SignalTest, ReadersHearWhileConnectedAndEitherSideMayGoFirst) {
    std::vector<int> heard;
    auto sig = std::make_unique<Signal<int>>();
    Connection a = sig->Connect([&](int v) { heard.push_back(v); });
    {
        Connection b = sig->Connect([&](int v) { heard.push_back(v * 10); });
        sig->Emit(1);
    }  // b goes: it hears no more
    sig->Emit(2);
    EXPECT_EQ(heard, (std::vector<int>{1, 10, 2}));
    EXPECT_EQ(sig->Connections(), 1u);
    sig.reset();        // the signal goes first
    a.Disconnect();     // and the connection left behind is harmless
    EXPECT_FALSE(a.Connected());
}

TEST(SignalTest, HandlersMayDisconnectAndConnectDuringAnEmission) {
    Signal<> sig;
    std::vector<char> heard;
    Connection self, other, late;
    self = sig.Connect([&] {
        heard.push_back('s');
        self.Disconnect();   // itself
        other.Disconnect();  // one not yet called this round
        late = sig.Connect([&] { heard.push_back('l'); });
    });
    other = sig.Connect([&] { heard.push_back('o'); });
    sig.Emit();
    sig.Emit();
    // The new handler first hears the next emission; the cut ones never again.
    EXPECT_EQ(heard, (std::vector<char>{'s', 'l'}));
    EXPECT_EQ(sig.Connections(), 1u);
}
