/*
 * Gives Params its failing reads and the factory that wraps a value in the matching bag. Each
 * concrete bag overrides the one read for its kind, so a call for another kind lands in the base
 * version here and throws. A new kind therefore needs a base read, a bag class and a Create.
 */
#include "core/params.h"

namespace vx {

namespace {
// Being noreturn lets the value-returning reads below end without a return statement.
[[noreturn]] void notImplemented(const char* read) {
    throw NotImplemented(std::string("Params::") + read + " is not implemented for this kind of bag");
}
}  // namespace

int Params::GetInt() const { notImplemented("GetInt"); }
bool Params::GetBool() const { notImplemented("GetBool"); }
const std::string& Params::GetString() const { notImplemented("GetString"); }
Params::Vector3 Params::GetVector3() const { notImplemented("GetVector3"); }
const std::any& Params::Getobject() const { notImplemented("Getobject"); }
const Params::Del& Params::GetDel() const { notImplemented("GetDel"); }
const SpriteName& Params::GetSprite() const { notImplemented("GetSprite"); }
eng::SceneObject* Params::GetSceneObject() const { notImplemented("GetSceneObject"); }
eng::Transform* Params::GetTransform() const { notImplemented("GetTransform"); }

std::shared_ptr<Params> Params::Factory::Create(int value) { return std::make_shared<Param_int>(value); }
std::shared_ptr<Params> Params::Factory::Create(bool value) { return std::make_shared<Param_bool>(value); }
std::shared_ptr<Params> Params::Factory::Create(std::string value) {
    return std::make_shared<Param_string>(std::move(value));
}
// Without this overload a literal would pick bool, as a pointer converts to bool ahead of
// std::string. Null becomes an empty string, since std::string must not be built from null.
std::shared_ptr<Params> Params::Factory::Create(const char* value) {
    return std::make_shared<Param_string>(value ? std::string(value) : std::string());
}
std::shared_ptr<Params> Params::Factory::Create(Vector3 value) {
    return std::make_shared<Param_Vector3>(value);
}
std::shared_ptr<Params> Params::Factory::Create(std::any value) {
    return std::make_shared<Param_object>(std::move(value));
}
std::shared_ptr<Params> Params::Factory::Create(Del value) {
    return std::make_shared<Param_del>(std::move(value));
}
std::shared_ptr<Params> Params::Factory::Create(SpriteName value) {
    return std::make_shared<Param_Sprite>(std::move(value));
}
// The bag stores the bare pointer and owns nothing; the object must still exist when the tip reads
// it.
std::shared_ptr<Params> Params::Factory::Create(eng::SceneObject* value) {
    return std::make_shared<Param_SceneObject>(value);
}
std::shared_ptr<Params> Params::Factory::Create(eng::Transform* value) {
    return std::make_shared<Param_Transfrom>(value);
}

}  // namespace vx
