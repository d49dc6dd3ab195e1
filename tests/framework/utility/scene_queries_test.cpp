/*
 * Checks finding components across a collection and picking its nearest or farthest element. The
 * tests place a Marker on some objects and compare what a query returns with the expected address.
 * The sources vary between raw pointers, Ref handles and structs with a transform member, since
 * the queries take them all. A counting source also shows that a search reads no further than its
 * first match.
 */
#include "framework/utility/scene_queries.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "support/engine_fixture.hpp"

using namespace Quorvale::Ostrel::Common::Utility;
using namespace Engine;

namespace {

// Adds nothing to Component; as a type of its own it is found only where a test has put it.
struct Marker : Component {};

// A scene object that counts how often a query looks at its components.
class SceneQueriesTest : public EngineTest {};

// An element that is neither a component nor a scene object, but leads to one through its
// transform member.
struct Hit {
    Transform* transform;
};

TEST_F(SceneQueriesTest, SelectComponentKeepsLengthAndOrder) {
    SceneObject& a = CreateObject("A");
    SceneObject& b = CreateObject("B");
    Marker& mb = b.AddComponent<Marker>();
    const std::vector<SceneObject*> objects{&a, &b};
    std::vector<Marker*> out;
    for (Marker* m : SceneQueries::SelectComponent<Marker>(objects)) {
        out.push_back(m);
    }
    // An object without a Marker gives null instead of being left out, so position i of the result
    // belongs to position i of the source.
    EXPECT_EQ(out, (std::vector<Marker*>{nullptr, &mb}));

    const std::vector<Hit> hits{{&b.GetTransform()}, {&a.GetTransform()}};
    EXPECT_EQ(SceneQueries::FirstComponentOrDefault<Marker>(hits), &mb);
    // The first entry is a transform whose object has no Marker, so the search has to pass over
    // it.
    const std::vector<Component*> components{&a.GetTransform(), &mb};
    EXPECT_EQ(&SceneQueries::FirstComponent<Marker>(components), &mb);
}

TEST_F(SceneQueriesTest, FirstComponentStopsAtTheFirstMatch) {
    SceneObject& third = CreateObject("Third");
    Marker& wanted = third.AddComponent<Marker>();
    SceneObject& fourth = CreateObject("Fourth");
    // A second match behind the wanted one reveals a search that reads on or returns the last
    // match.
    fourth.AddComponent<Marker>();
    std::vector<Ref<SceneObject>> objects{Ref<SceneObject>(&CreateObject("One")),
                                          Ref<SceneObject>(&CreateObject("Two")),
                                          Ref<SceneObject>(&third), Ref<SceneObject>(&fourth)};
    // A source that counts the elements read.
    struct Counting {
        std::vector<Ref<SceneObject>>* items;
        // A pointer, so that copies of the iterator add to the same count.
        int* reads;
        struct It {
            std::vector<Ref<SceneObject>>::iterator at;
            int* reads;
            const Ref<SceneObject>& operator*() const {
                // Reads are counted here and not in the increment, so stepping and comparing with
                // the end cost nothing, while dereferencing one element twice would count twice.
                ++*reads;
                return *at;
            }
            It& operator++() {
                ++at;
                return *this;
            }
            // Equality is enough for a range-based for loop, since C++20 derives the unequal test
            // from it.
            bool operator==(const It& o) const { return at == o.at; }
        };
        It begin() const { return {items->begin(), reads}; }
        It end() const { return {items->end(), reads}; }
    };
    int reads = 0;
    const Counting source{&objects, &reads};
    EXPECT_EQ(SceneQueries::FirstComponentOrDefault<Marker>(source), &wanted);
    // One, Two and Third are read; Fourth is not.
    EXPECT_EQ(reads, 3);
}

TEST_F(SceneQueriesTest, EmptyOrComponentlessSourcesRaiseOrGiveNone) {
    // The source has one element, but no Marker on it. The OrDefault form answers with null where
    // the plain form throws.
    const std::vector<SceneObject*> none{&CreateObject("Bare")};
    EXPECT_EQ(SceneQueries::FirstComponentOrDefault<Marker>(none), nullptr);
    EXPECT_THROW(SceneQueries::FirstComponent<Marker>(none), InvalidOperationError);
}

TEST_F(SceneQueriesTest, ClosestOfTransformsAndSceneObjects) {
    SceneObject& near = CreateObject("Near");
    SceneObject& far = CreateObject("Far");
    near.GetTransform().SetPosition({1, 0, 0});
    far.GetTransform().SetPosition({5, 0, 0});
    // The far object is listed first, so returning the first element would not pass.
    const std::vector<SceneObject*> objects{&far, &near};
    EXPECT_EQ(SceneQueries::SelectClosest(objects, {0, 0, 0}), &near);
    const std::vector<Transform*> transforms{&near.GetTransform(), &far.GetTransform()};
    EXPECT_EQ(SceneQueries::SelectFarthest(transforms, {0, 0, 0}), &far.GetTransform());
    const std::vector<Ref<SceneObject>> handles{Ref<SceneObject>(&near), Ref<SceneObject>(&far)};
    // The result has the element type of the source: handles in, a handle out.
    EXPECT_EQ(SceneQueries::SelectClosest(handles, {0, 0, 0}), Ref<SceneObject>(&near));
    const std::vector<Ref<Transform>> transformHandles{&near.GetTransform(), &far.GetTransform()};
    // Seen from x = 9, the object at 1 is 8 away and the one at 5 only 4, so the near object is
    // the farthest here.
    EXPECT_EQ(SceneQueries::SelectFarthest(transformHandles, {9, 0, 0}).Get(),
              &near.GetTransform());
}

}  // namespace
