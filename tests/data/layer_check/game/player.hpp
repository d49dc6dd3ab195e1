#pragma once
#include <vector>

#include "framework/tool.hpp"
