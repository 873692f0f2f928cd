#pragma once
// Preparing a report: the template's bands run over the datasets and become pages of placed items
// (millimetres from the page's top left), which tests read and the renderers draw.
#include <QHash>
#include <QPointF>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/report/datasource.h"
#include "platform/report/model.h"

namespace vd::report {

// What a report reads: datasets by name, variables, and functions callable from expressions.
class ReportContext {
 public:
  using Function = std::function<QVariant(const QVariantList&)>;
  using VariableHandler = std::function<std::optional<QVariant>(const QString& name)>;

  void addDataset(const QString& name, std::shared_ptr<const DataSource> data);
  const DataSource* dataset(const QString& name) const;
  // Variables are named exactly, case included.
  void setVariable(const QString& name, const QVariant& value) { variables_.insert(name, value); }
  // Asked for every variable the fixed values do not hold; nullopt when it does not know the name.
  void setVariableHandler(VariableHandler h) { handler_ = std::move(h); }
  // Functions are found without regard to case.
  void addFunction(const QString& name, Function f) { functions_.insert(name.toLower(), std::move(f)); }

  std::optional<QVariant> variable(const QString& name) const;
  const Function* function(const QString& name) const;

 private:
  std::map<QString, std::shared_ptr<const DataSource>> datasets_;
  QHash<QString, QVariant> variables_;
  VariableHandler handler_;
  QHash<QString, Function> functions_;
};

struct PreparedItem {
  ObjectKind kind = ObjectKind::Text;
  QString name;  // the template object's name
  QRectF rect;   // mm on the page
  QString text;  // Text: the text shown; Barcode / QrCode: the data encoded
  ObjectStyle style;
  QImage image;
};

struct PreparedPage {
  QSizeF size;  // mm
  std::vector<PreparedItem> items;
  QStringList texts() const;  // the texts of the page's text items, in the order they were placed
};

struct PreparedReport {
  QString name;
  PageSetup page;
  std::vector<PreparedPage> pages;
  QStringList texts() const;  // every page's texts, page after page
};

// One sheet of paper: which prepared page goes where (mm), copies and joined pages included.
struct Sheet {
  QSizeF size;
  std::vector<std::pair<int, QPointF>> pages;
};
std::vector<Sheet> layoutSheets(const PreparedReport& report);

// Throws ReportError with a message for the operator (unknown dataset, field, variable or function).
PreparedReport prepare(const Template& t, const ReportContext& ctx);

}  // namespace vd::report
