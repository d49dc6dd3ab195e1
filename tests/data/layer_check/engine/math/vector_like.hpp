#pragma once
// Goes up: the lowest layer names the framework.
#include "framework/tool.hpp"
