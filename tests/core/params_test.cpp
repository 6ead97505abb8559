/*
 * Checks that a bag made by the overloaded Create answers the read of its own kind and throws
 * NotImplemented from the others. The first test builds one bag per kind, reads each back, then
 * has countWrongReads try the full set of reads on it. The second test fixes the exception's base
 * class and how a string literal is taken.
 */
#include "core/params.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>

namespace vx {
namespace {

// Calls every read of a bag; each read that is not the bag's own kind must throw NotImplemented.
int countWrongReads(const Params& p) {
    int thrown = 0;
    // Nine reads, one per kind; a new kind needs an entry here, and the 8 expected in the test
    // below grows with it.
    const std::function<void()> reads[] = {
        [&] { (void)p.GetInt(); },     [&] { (void)p.GetBool(); },        [&] { (void)p.GetString(); },
        [&] { (void)p.GetVector3(); }, [&] { (void)p.Getobject(); },      [&] { (void)p.GetDel(); },
        [&] { (void)p.GetSprite(); },  [&] { (void)p.GetSceneObject(); }, [&] { (void)p.GetTransform(); },
    };
    for (const auto& read : reads) {
        try {
            read();
        } catch (const NotImplemented&) {
            ++thrown;
        }
    }
    return thrown;
}

TEST(Params, EachKindAnswersOnlyItsOwnRead) {
    using F = Params::Factory;
    struct Reward {
        int gems;
    };
    int delCalls = 0;
    auto* fakeObject = reinterpret_cast<eng::SceneObject*>(0x10);
    auto* fakeTransform = reinterpret_cast<eng::Transform*>(0x20);

    auto i = F::Create(7);
    auto b = F::Create(true);
    auto s = F::Create("Key is collecting...(Own:2/3)");
    auto v = F::Create(Params::Vector3{1.f, 2.f, 3.f});
    auto o = F::Create(std::any(Reward{25}));
    auto d = F::Create(Params::Del([&] { ++delCalls; }));
    auto sp = F::Create(SpriteName{"icon_gem"});
    auto so = F::Create(fakeObject);
    auto tr = F::Create(fakeTransform);

    EXPECT_EQ(i->GetInt(), 7);
    EXPECT_TRUE(b->GetBool());
    EXPECT_EQ(s->GetString(), "Key is collecting...(Own:2/3)");
    EXPECT_EQ(v->GetVector3(), (Params::Vector3{1.f, 2.f, 3.f}));
    EXPECT_EQ(std::any_cast<Reward>(o->Getobject()).gems, 25);
    d->GetDel()();
    EXPECT_EQ(delCalls, 1);
    EXPECT_EQ(sp->GetSprite().name, "icon_gem");
    EXPECT_EQ(so->GetSceneObject(), fakeObject);
    EXPECT_EQ(tr->GetTransform(), fakeTransform);

    // Nine reads less the bag's own leave 8: a 9 would mean its own read threw, a 7 that a foreign
    // read gave an answer.
    for (const auto& bag : {i, b, s, v, o, d, sp, so, tr}) EXPECT_EQ(countWrongReads(*bag), 8);
}

TEST(Params, WrongReadIsALogicError) {
    auto bag = Params::Factory::Create(std::string("text"));
    EXPECT_THROW((void)bag->GetInt(), NotImplemented);
    EXPECT_THROW((void)bag->GetInt(), std::logic_error);
    EXPECT_NE(dynamic_cast<Param_string*>(bag.get()), nullptr);  // a literal is text, not a bool
    // A const char* becomes a bool by a standard conversion, which C++ ranks above the class
    // conversion to std::string, so Create has to keep literals away from the bool kind.
    EXPECT_NE(dynamic_cast<Param_string*>(Params::Factory::Create("x").get()), nullptr);
}

}  // namespace
}  // namespace vx
