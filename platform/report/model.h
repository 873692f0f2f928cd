#pragma once
// A report template in memory: one page layout (sizes in millimetres) and its bands with their
// objects. Loaded from our template files (templatefile.h) or built in code.
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

#include "platform/report/expression.h"

namespace vd::report {

enum class BandKind {
  ReportTitle,  // once, at the top of the first page
  PageHeader,   // at the top of every page
  PageFooter,   // at the bottom of every page
  GroupHeader,  // before the master rows whenever its condition's value changes
  MasterData,   // once per row of its dataset
  DetailData,   // once per row of its dataset that matches the current master row
  GroupFooter,  // after the last master row of a group
  Summary,      // once, after the last master row
};

enum class ObjectKind { Text, Line, Box, Image, Barcode, QrCode };

enum class BarcodeType { Code128, Ean13, Itf };

// How an object looks; copied into the prepared page so that it outlives the template.
struct ObjectStyle {
  QString fontFamily = QStringLiteral("DejaVu Sans");
  double fontSize = 9;  // points
  bool bold = false;
  bool italic = false;
  Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
  bool wordWrap = false;
  double lineWidth = 0.2;  // mm, lines, boxes and frames
  bool frame = false;      // a text's box drawn around it
  QColor color = Qt::black;
  BarcodeType barcodeType = BarcodeType::Code128;
  bool barcodeText = true;  // the human-readable line under a bar code
  char qrLevel = 'M';       // QR error correction: 'L', 'M', 'Q' or 'H'
};

struct ReportObject {
  ObjectKind kind = ObjectKind::Text;
  QString name;         // for the code that places or hides it; empty for most objects
  bool enabled = true;  // a disabled object is not printed
  QRectF rect;          // mm, relative to the band's top left; a line runs from topLeft to bottomRight
  // Text: the text with [expressions]; Barcode / QrCode: the data with [expressions].
  QString text;
  TextTemplate content;
  QString numberFormat;  // mask for the numbers of the expressions (",0.00")
  ObjectStyle style;
  QImage image;
  // Image: the picture's bytes from the data (a dataset field or variable) instead of a file; bytes
  // that are no picture draw nothing.
  std::shared_ptr<const Expr> imageData;
};

struct Template;

struct Band {
  BandKind kind = BandKind::MasterData;
  QString name;
  double height = 5;  // mm
  QString dataset;    // MasterData / DetailData
  // DetailData: its rows are those whose detailField equals the master row's masterField.
  QString masterField, detailField;
  std::unique_ptr<Expr> condition;  // GroupHeader: the value that starts a new group when it changes
  std::unique_ptr<Expr> visible;    // when present and false the band is left out
  bool startNewPage = false;
  bool printOnFirstPage = true;  // PageHeader
  std::vector<ReportObject> objects;
};

// The object of that name in any band; null when none has it.
ReportObject* findObject(Template& t, const QString& name);
// The band of that name; null when none has it.
Band* findBand(Template& t, const QString& name);

struct PageSetup {
  QSizeF size{210, 297};  // mm, the logical page
  double left = 10, top = 10, right = 10, bottom = 10;
  // Several small pages joined on one sheet of this size, top to bottom, as many as fit.
  bool join = false;
  QSizeF sheet{210, 297};
  int copies = 1;
};

struct Template {
  static constexpr int kFormatVersion = 1;
  QString name;  // the file's name, for messages
  PageSetup page;
  std::vector<Band> bands;      // in file order
  QStringList variables;        // names the template may ask for that no dataset answers
  int aggregateCount = 0;       // SUM/COUNT nodes, numbered by their slot
  bool usesTotalPages = false;  // needs a second pass
};

}  // namespace vd::report
