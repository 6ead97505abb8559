/*
 * Drives an event bus that keeps an ordered list of callbacks for each key, and checks which of
 * them run, in what order and how often. The fixture's callbacks append their name to a shared
 * log, with "+" for true and "-" for false, so a test registers, executes and compares the log.
 * Removal goes by the identity of a callback, which its copies share, and not by equal code. The
 * later tests cover subscribers that change the bus during a run, a bus that passes no value, and
 * subscriptions that end with their scope.
 */
#include "core/event_dictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx {
namespace {

// A bus with a log of which subscriber ran with which value.
class EventDictionaryTest : public ::testing::Test {
protected:
    using Bus = EventDictionary<EventCode, bool>;
    // Each call creates a callback with an identity of its own, even for the same name. A test
    // that wants to remove a subscriber must therefore keep the returned object. The name is
    // captured by value because the parameter is gone by the time the callback runs.
    Bus::CallbackType make(std::string name) {
        return Bus::CallbackType([this, name](bool ok) { log.push_back(name + (ok ? "+" : "-")); });
    }
    std::shared_ptr<Bus> bus = Bus::Create();
    std::vector<std::string> log;
};

TEST_F(EventDictionaryTest, SubscribersRunInOrderAndRemovalEmptiesTheKey) {
    auto a = make("A"), b = make("B");
    bus->RegistEvent(EventCode::Revive, a);
    bus->RegistEvent(EventCode::Revive, b);
    bus->Execute(EventCode::Revive, true);
    EXPECT_EQ(log, (std::vector<std::string>{"A+", "B+"}));

    log.clear();
    bus->RemoveEvent(EventCode::Revive, a);
    bus->Execute(EventCode::Revive, false);
    EXPECT_EQ(log, (std::vector<std::string>{"B-"}));

    log.clear();
    bus->RemoveEvent(EventCode::Revive, b);
    // Removing the last subscriber drops the key too; it does not leave an empty list behind.
    EXPECT_FALSE(bus->HasEvent(EventCode::Revive));
    bus->Execute(EventCode::Revive, true);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventDictionaryTest, KeysAreIndependent) {
    bus->RegistEvent(EventCode::DrawCard, make("A"));
    bus->Execute(EventCode::OpenAllCard, true);
    EXPECT_TRUE(log.empty());
    bus->Execute(EventCode::DrawCard, true);
    EXPECT_EQ(log, (std::vector<std::string>{"A+"}));
}

TEST_F(EventDictionaryTest, DoubleRegistrationRunsTwiceAndOneRemovalLeavesOne) {
    auto a = make("A");
    auto b = make("B");
    bus->RegistEvent(EventCode::LucyWheel, a);
    bus->RegistEvent(EventCode::LucyWheel, b);
    bus->RegistEvent(EventCode::LucyWheel, a);
    bus->Execute(EventCode::LucyWheel, true);
    EXPECT_EQ(log, (std::vector<std::string>{"A+", "B+", "A+"}));

    // The last-added occurrence goes: B then A remain, in that order.
    log.clear();
    auto copyOfA = a;  // copies share the identity
    // The list A, B, A loses its last A, which leaves A, B.
    bus->RemoveEvent(EventCode::LucyWheel, copyOfA);
    bus->Execute(EventCode::LucyWheel, true);
    EXPECT_EQ(log, (std::vector<std::string>{"A+", "B+"}));
}

TEST_F(EventDictionaryTest, SameCodeDifferentCallbackIsNotRemoved) {
    bus->RegistEvent(EventCode::Revive, make("A"));
    bus->RemoveEvent(EventCode::Revive, make("A"));  // equal code, another identity
    // A callback without a function matches no subscriber, so this removes nothing.
    bus->RemoveEvent(EventCode::Revive, Bus::CallbackType());
    bus->RemoveEvent(EventCode::DrawCard, make("A"));  // absent key: nothing
    bus->Execute(EventCode::Revive, true);
    EXPECT_EQ(log, (std::vector<std::string>{"A+"}));
}

TEST_F(EventDictionaryTest, AbsentCallbackIsIgnored) {
    bus->RegistEvent(EventCode::Revive, Bus::CallbackType());
    // A Callback wrapped around an empty std::function counts as absent as well, so neither call
    // creates the key.
    bus->RegistEvent(EventCode::Revive, Bus::CallbackType(std::function<void(bool)>()));
    EXPECT_FALSE(bus->HasEvent(EventCode::Revive));
}

TEST_F(EventDictionaryTest, ExecuteAndRemoveRunsOnce) {
    bus->RegistEvent(EventCode::OffLineDouble, make("A"));
    // The key is gone after this run, so the two calls that follow find nobody to notify.
    bus->ExecuteAndRemove(EventCode::OffLineDouble, true);
    bus->ExecuteAndRemove(EventCode::OffLineDouble, true);
    bus->Execute(EventCode::OffLineDouble, true);
    EXPECT_EQ(log, (std::vector<std::string>{"A+"}));
}

TEST_F(EventDictionaryTest, RegistEventSingleReplacesEverySubscriber) {
    bus->RegistEvent(EventCode::SuccessReceiveMore, make("A"));
    bus->RegistEvent(EventCode::SuccessReceiveMore, make("B"));
    bus->RegistEventSingle(EventCode::SuccessReceiveMore, make("C"));
    bus->Execute(EventCode::SuccessReceiveMore, true);
    EXPECT_EQ(log, (std::vector<std::string>{"C+"}));
}

TEST_F(EventDictionaryTest, ClearOneKeyOrAll) {
    bus->RegistEvent(EventCode::Revive, make("A"));
    bus->RegistEvent(EventCode::DrawCard, make("B"));
    bus->Clear(EventCode::Revive);
    bus->Execute(EventCode::Revive, true);
    bus->Execute(EventCode::DrawCard, true);
    EXPECT_EQ(log, (std::vector<std::string>{"B+"}));
    bus->Clear();
    bus->Execute(EventCode::DrawCard, true);
    EXPECT_EQ(log, (std::vector<std::string>{"B+"}));
}

TEST_F(EventDictionaryTest, SubscribersMayChangeTheBusWhileItRuns) {
    // A removes B and itself and adds C; this pass still runs the subscribers it started with.
    Bus::CallbackType b = make("B"), c = make("C");
    // Declared before it is assigned because the lambda refers to it by reference in order to
    // remove itself. The assignment comes before registration, so the bus and the lambda deal with
    // the same identity.
    Bus::CallbackType a;
    a = Bus::CallbackType([&](bool) {
        log.push_back("A");
        bus->RemoveEvent(EventCode::Revive, b);
        bus->RemoveEvent(EventCode::Revive, a);
        bus->RegistEvent(EventCode::Revive, c);
    });
    bus->RegistEvent(EventCode::Revive, a);
    bus->RegistEvent(EventCode::Revive, b);
    bus->Execute(EventCode::Revive, true);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B+"}));
    log.clear();
    bus->Execute(EventCode::Revive, true);
    // C was added during the previous pass and did not run in it; it gets its first turn now, when
    // A and B are gone.
    EXPECT_EQ(log, (std::vector<std::string>{"C+"}));
}

TEST_F(EventDictionaryTest, ClearWhileRunningIsSafe) {
    Bus::CallbackType a([&](bool) {
        log.push_back("A");
        bus->Clear();
    });
    bus->RegistEvent(EventCode::Revive, a);
    bus->RegistEvent(EventCode::Revive, make("B"));
    // A empties the bus in the middle of the pass, yet B still runs. The removal that belongs to
    // this call must then cope with a key that is no longer there.
    bus->ExecuteAndRemove(EventCode::Revive, true);
    bus->Execute(EventCode::Revive, true);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B+"}));
}

TEST(EventDictionaryVoid, RegisterRemoveExecute) {
    auto bus = EventDictionary<int>::Create();
    int runs = 0;
    Callback<> a([&] { ++runs; });
    bus->RegistEvent(3, a);
    bus->RegistEvent(3, a);
    bus->Execute(3);
    EXPECT_EQ(runs, 2);
    // One of the two registrations goes, so the next Execute adds a single run, 2 + 1 = 3. The
    // second removal takes the last one and the key with it.
    bus->RemoveEvent(3, a);
    bus->Execute(3);
    EXPECT_EQ(runs, 3);
    bus->RemoveEvent(3, a);
    EXPECT_FALSE(bus->HasEvent(3));
}

TEST(EventDictionaryVoid, AbsentCallbackMakesAnEntryThatRunsNothing) {
    auto bus = EventDictionary<int>::Create();
    bus->RegistEvent(1, Callback<>());
    // This differs from the bus with a bool above, where an absent callback leaves no key.
    EXPECT_TRUE(bus->HasEvent(1));
    bus->Execute(1);  // no crash
}

TEST(ScopedEvent, UnsubscribesOnDestructionAndSurvivesTheBus) {
    auto bus = EventDictionary<EventCode, bool>::Create();
    int runs = 0;
    {
        ScopedEvent<EventCode, bool> sub(bus, EventCode::DrawCard, Callback<bool>([&](bool) { ++runs; }));
        bus->Execute(EventCode::DrawCard, true);
        // Both objects die at the end of the block, but only the new owner may unsubscribe. The
        // move keeps the one registration, so the next Execute adds one run and not two.
        ScopedEvent<EventCode, bool> moved = std::move(sub);  // the moved-from one must not unsubscribe
        bus->Execute(EventCode::DrawCard, true);
    }
    bus->Execute(EventCode::DrawCard, true);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(bus->HasEvent(EventCode::DrawCard));

    ScopedEvent<EventCode, bool> late(bus, EventCode::Revive, Callback<bool>([](bool) {}));
    // Locals are destroyed in reverse order, so without this reset the subscription would go
    // before its bus and the case would not be reached.
    bus.reset();  // the subscription outlives its bus: destruction must not touch it
}

}  // namespace
}  // namespace vx
