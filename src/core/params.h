#pragma once
// The parameter bag a tip window receives when it opens: one typed value. The tip reads the kind it
// expects; reading another kind is a programming error and fails with NotImplemented, the one exception
// the game raises.
#include <any>
#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace eng {
class SceneObject;
struct Transform;
}  // namespace eng

namespace vx {

class NotImplemented : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A picture by its name in the sprite registry; a type of its own so that it does not read as text.
struct SpriteName {
    std::string name;
    bool operator==(const SpriteName&) const = default;
};

class Params {
public:
    using Vector3 = std::array<float, 3>;
    using Del = std::function<void()>;

    virtual ~Params() = default;

    // Each read throws NotImplemented unless the bag is of that kind.
    virtual int GetInt() const;
    virtual bool GetBool() const;
    virtual const std::string& GetString() const;
    virtual Vector3 GetVector3() const;
    virtual const std::any& Getobject() const;
    virtual const Del& GetDel() const;
    virtual const SpriteName& GetSprite() const;
    virtual eng::SceneObject* GetSceneObject() const;
    virtual eng::Transform* GetTransform() const;

    class Factory;
};

template <class T>
class AbsParams : public Params {
public:
    explicit AbsParams(T val) : mVal(std::move(val)) {}
    T mVal;
};

class Param_int : public AbsParams<int> {
public:
    using AbsParams::AbsParams;
    int GetInt() const override { return mVal; }
};

class Param_bool : public AbsParams<bool> {
public:
    using AbsParams::AbsParams;
    bool GetBool() const override { return mVal; }
};

class Param_string : public AbsParams<std::string> {
public:
    using AbsParams::AbsParams;
    const std::string& GetString() const override { return mVal; }
};

class Param_Vector3 : public AbsParams<Params::Vector3> {
public:
    using AbsParams::AbsParams;
    Vector3 GetVector3() const override { return mVal; }
};

class Param_object : public AbsParams<std::any> {
public:
    using AbsParams::AbsParams;
    const std::any& Getobject() const override { return mVal; }
};

class Param_del : public AbsParams<Params::Del> {
public:
    using AbsParams::AbsParams;
    const Del& GetDel() const override { return mVal; }
};

class Param_Sprite : public AbsParams<SpriteName> {
public:
    using AbsParams::AbsParams;
    const SpriteName& GetSprite() const override { return mVal; }
};

class Param_SceneObject : public AbsParams<eng::SceneObject*> {
public:
    using AbsParams::AbsParams;
    eng::SceneObject* GetSceneObject() const override { return mVal; }
};

class Param_Transfrom : public AbsParams<eng::Transform*> {
public:
    using AbsParams::AbsParams;
    eng::Transform* GetTransform() const override { return mVal; }
};

// One Create per kind. A string literal makes a Param_string (not a Param_bool).
class Params::Factory {
public:
    static std::shared_ptr<Params> Create(int value);
    static std::shared_ptr<Params> Create(bool value);
    static std::shared_ptr<Params> Create(std::string value);
    static std::shared_ptr<Params> Create(const char* value);
    static std::shared_ptr<Params> Create(Vector3 value);
    static std::shared_ptr<Params> Create(std::any value);
    static std::shared_ptr<Params> Create(Del value);
    static std::shared_ptr<Params> Create(SpriteName value);
    static std::shared_ptr<Params> Create(eng::SceneObject* value);
    static std::shared_ptr<Params> Create(eng::Transform* value);
};

}  // namespace vx
