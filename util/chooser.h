// A line edit with a "..." button beside it that opens a folder (or file) chooser into it.
#pragma once

class QLineEdit;
class QWidget;

namespace vd::util {

QWidget* withChooser(QLineEdit* edit, bool folder, QWidget* parent);

}  // namespace vd::util
