#pragma once
// Scene-local references. Inside a scene or template file, a field that
// refers to a scene object or a component names the target by its local id
// ({"$ref": "claw"}). Targets may appear later in the file, so references are
// recorded while reading and resolved once the whole hierarchy exists.

#include <functional>
#include <string>

namespace Engine {

class Object;

struct LocalReference {
    std::string id;
    // JSON pointer of the referring field, for the error.
    std::string pointer;
    // Null when the field refers to the scene object itself; otherwise true
    // for objects of the component type the field holds.
    bool (*accepts)(const Object& component) = nullptr;
    // Whether the object's Transform is of the wanted type.
    bool acceptsTransform = false;
    // The wanted component type, for messages.
    std::string typeName;
    // Receives the scene object or the component.
    std::function<void(Object*)> assign;
};

class ReferenceScope {
public:
    virtual ~ReferenceScope() = default;
    // Records a reference; the scope refuses it (DataError at its pointer)
    // when no object or component has that id, or none of the wanted type.
    virtual void Request(LocalReference reference) = 0;
};

}  // namespace Engine
