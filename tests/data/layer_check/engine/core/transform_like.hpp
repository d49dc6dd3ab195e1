#pragma once
#include "engine/math/vector_like.hpp"
// Goes up: objects name the scenes above them.
#include "engine/scene/scene_like.hpp"
