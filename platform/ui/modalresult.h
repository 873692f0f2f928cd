#pragma once
// Modal results, dialog kinds and buttons with the numbering the suite's screens test against.
#include <QString>
#include <vector>

namespace vd {

enum ModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8,
  mrNoToAll = 9,
  mrYesToAll = 10,
};

enum class MsgDlgType { Warning, Error, Information, Confirmation, Custom };

enum class MsgDlgBtn { Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help };
using MsgDlgButtons = std::vector<MsgDlgBtn>;

// The button's modal result (Help has none: mrNone).
ModalResult modalResultOf(MsgDlgBtn b);
// The library's own caption of a button ("&Yes", "OK", "N&o to All", ...).
QString defaultCaption(MsgDlgBtn b);
// The library's own caption of a dialog kind ("Warning", "Error", "Information", "Confirm"); empty for Custom.
QString defaultTitle(MsgDlgType t);

// Icons of the plain message box.
enum class BoxIcon { None, Error, Information, Warning, Question };

}  // namespace vd
