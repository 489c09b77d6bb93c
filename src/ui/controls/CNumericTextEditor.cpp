#include "ui/controls/CNumericTextEditor.h"

// Bound to its field.
CNumericTextEditor::CNumericTextEditor (CNumeric& field) : m_field (field)
{
}
