#pragma once
#include "engine/core/transform_like.hpp"
