#pragma once
// Destroys its own scene object at the chosen moment of its life, at the end
// of the frame or, with `immediate`, at once; either way with a warning.

#include "framework/utility/init_action_component.hpp"

namespace Quorvale::Ostrel::Common::Utility {

class DestroyOnInit final : public InitActionComponent {
public:
    // Authored.
    bool immediate = false;

protected:
    void PerformAction() override;
};

}  // namespace Quorvale::Ostrel::Common::Utility
