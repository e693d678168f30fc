/*
 * Sets up a text field that refuses the edit menu from construction on.
 */
#include "account/NNTextField.h"

NNTextField::NNTextField(platform::ui::Rect frame)
    : TextField(frame)
{
    setRefusesEditMenu(true);
}
