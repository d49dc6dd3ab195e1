#pragma once
// Readable names for the cases of a parameterised test: each case of the
// table carries a `name` (letters, digits and underscores), which the
// test's name shows instead of the bytes of the case.
//
//   INSTANTIATE_TEST_SUITE_P(Cases, SceneRefusalTest, ::testing::Values(...), CaseName());

#include <gtest/gtest.h>

#include <string>

struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};
