/*
 * Turns a template and its datasets into pages of placed items, then lays those pages out on
 * sheets of paper. A context answers for datasets, variables and functions, while a pass over the
 * template walks the master rows, opens and closes groups, adds up totals and places bands at a
 * moving vertical position. Expressions are evaluated when a band is placed, so the current row,
 * line and page number must be set before that. A template that shows its page count is run twice.
 */
#include "platform/report/prepare.h"

#include <QSet>

namespace vd::report {

void ReportContext::addDataset(const QString& name, std::shared_ptr<const DataSource> data) {
  datasets_[name] = std::move(data);
}

const DataSource* ReportContext::dataset(const QString& name) const {
  const auto it = datasets_.find(name);
  return it == datasets_.end() ? nullptr : it->second.get();
}

// A fixed value wins over the handler, which is asked just for names not set here. An empty
// optional means the name is unknown, which differs from a known variable with an empty value.
std::optional<QVariant> ReportContext::variable(const QString& name) const {
  const auto it = variables_.constFind(name);
  if (it != variables_.cend()) return *it;
  if (handler_) return handler_(name);
  return std::nullopt;
}

const ReportContext::Function* ReportContext::function(const QString& name) const {
  const auto it = functions_.constFind(name.toLower());
  return it == functions_.cend() ? nullptr : &*it;
}

QStringList PreparedPage::texts() const {
  QStringList out;
  for (const PreparedItem& i : items)
    if (i.kind == ObjectKind::Text) out << i.text;
  return out;
}

QStringList PreparedReport::texts() const {
  QStringList out;
  for (const PreparedPage& p : pages) out << p.texts();
  return out;
}

// Fills sheets in page order, one whole set after another: 2 copies of 3 pages give 0, 1, 2, 0, 1,
// 2. When joining, a new copy may start on the sheet where the former one ended.
std::vector<Sheet> layoutSheets(const PreparedReport& report) {
  std::vector<Sheet> sheets;
  const int copies = std::max(1, report.page.copies);
  for (int c = 0; c < copies; ++c) {
    for (int i = 0; i < int(report.pages.size()); ++i) {
      const QSizeF size = report.pages[size_t(i)].size;
      if (report.page.join && !sheets.empty()) {
        Sheet& s = sheets.back();
        const double used = s.pages.back().second.y() + report.pages[size_t(s.pages.back().first)].size.height();
        // Pages 90 mm high on a 297 mm sheet start at 0, 90 and 180; a fourth would end at 360 and
        // opens a new sheet. The 0.01 mm absorbs rounding in the sums.
        if (used + size.height() <= s.size.height() + 0.01) {
          s.pages.push_back({i, QPointF(0, used)});
          continue;
        }
      }
      Sheet s;
      s.size = report.page.join ? report.page.sheet : size;
      s.pages.push_back({i, QPointF(0, 0)});
      sheets.push_back(std::move(s));
    }
  }
  return sheets;
}

namespace {

// One nesting level, kept outermost first in groups_; value is the condition's result for the
// group now open.
struct GroupLevel {
  const Band* header = nullptr;
  const Band* footer = nullptr;
  QVariant value;
};

// Holds the state of a single pass: run() appends to it and moves the result out, so each pass
// needs a new object.
class Preparer : public EvalContext {
 public:
  Preparer(const Template& t, const ReportContext& ctx, int totalPages)
      : t_(t), ctx_(ctx), totalPages_(totalPages), aggregates_(size_t(t.aggregateCount)) {}

  PreparedReport run() {
    out_.name = t_.name;
    out_.page = t_.page;
    collectBands();
    checkNames();
    // Each total in a text is tied to the band that shows it, so that opening a group can clear
    // the totals of its own footer.
    aggregateOwner_.assign(size_t(t_.aggregateCount), nullptr);
    for (const Band& b : t_.bands)
      for (const ReportObject& o : b.objects)
        for (const auto& p : o.content.parts)
          if (p.expr)
            visitConst(*p.expr, [&](const Expr& e) {
              if (e.kind == Expr::Kind::Aggregate) aggregateOwner_[size_t(e.slot)] = &b;
            });
    newPage();
    for (const Band* b : titles_) printBand(*b);
    if (master_) runMaster();
    for (const Band* b : summaries_) printBand(*b);
    endPage();
    return std::move(out_);
  }

  QVariant field(const QString& dataset, const QString& field) const override {
    const DataSource* d = ctx_.dataset(dataset);
    if (!d) throw ReportError(QStringLiteral("Conjunto de dados desconhecido no modelo %1: %2").arg(t_.name, dataset));
    return d->value(rows_.value(dataset, 0), field);
  }

  QVariant variable(const QString& name) const override {
    // These three names come first, so a context variable of the same name is not seen. In the
    // first pass TotalPages is 0.
    if (name == u"Page"_qs) return pageNumber_;
    if (name == u"TotalPages"_qs) return totalPages_;
    if (name == u"Line"_qs) return line_;
    if (auto v = ctx_.variable(name)) return *v;
    if (t_.variables.contains(name)) return QVariant();  // declared by the template, not answered: empty
    throw ReportError(QStringLiteral("Variável desconhecida no modelo %1: %2").arg(t_.name, name));
  }

  QVariant call(const QString& function, const QVariantList& args) const override {
    if (const auto* f = ctx_.function(function)) return (*f)(args);
    throw ReportError(QStringLiteral("Função desconhecida no modelo %1: %2").arg(t_.name, function));
  }

  QVariant aggregate(int slot) const override {
    const Agg& a = aggregates_[size_t(slot)];
    return a.isCount ? QVariant(double(a.count)) : QVariant(a.sum);
  }

 private:
  struct Agg {
    const Expr* arg = nullptr;
    bool isCount = false;
    double sum = 0;
    long long count = 0;
  };

  static void visitConst(const Expr& e, const std::function<void(const Expr&)>& f) {
    f(e);
    for (const auto& a : e.args) visitConst(*a, f);
  }

  void collectBands() {
    std::vector<const Band*> groupHeaders, groupFooters;
    for (const Band& b : t_.bands) {
      switch (b.kind) {
        case BandKind::ReportTitle:
          titles_.push_back(&b);
          break;
        case BandKind::PageHeader:
          pageHeader_ = &b;
          break;
        case BandKind::PageFooter:
          pageFooter_ = &b;
          break;
        case BandKind::GroupHeader:
          groupHeaders.push_back(&b);
          break;
        case BandKind::MasterData:
          if (master_)
            throw ReportError(QStringLiteral("O modelo %1 tem mais de uma banda de dados principal").arg(t_.name));
          master_ = &b;
          break;
        case BandKind::DetailData:
          details_.push_back(&b);
          break;
        case BandKind::GroupFooter:
          groupFooters.push_back(&b);
          break;
        case BandKind::Summary:
          summaries_.push_back(&b);
          break;
      }
    }
    if (!master_ && (!groupHeaders.empty() || !details_.empty()))
      throw ReportError(QStringLiteral("O modelo %1 tem grupos ou detalhes sem banda de dados principal").arg(t_.name));
    // Footers close their groups from the inside out: the last footer in the file belongs to the first header.
    for (size_t i = 0; i < groupHeaders.size(); ++i) {
      GroupLevel g;
      g.header = groupHeaders[i];
      // Headers A, B with footers b, a pair as A-a and B-b; a single footer goes to A, the
      // outermost, and B has none.
      if (i < groupFooters.size()) g.footer = groupFooters[groupFooters.size() - 1 - i];
      groups_.push_back(g);
    }
    for (size_t i = groupHeaders.size(); i < groupFooters.size(); ++i)
      throw ReportError(QStringLiteral("O modelo %1 tem rodapé de grupo sem cabeçalho").arg(t_.name));
  }

  // Every dataset and field the template names must exist before a page is made.
  void checkNames() const {
    for (const Band& b : t_.bands) {
      if (!b.dataset.isEmpty() && !ctx_.dataset(b.dataset))
        throw ReportError(QStringLiteral("Conjunto de dados desconhecido no modelo %1: %2").arg(t_.name, b.dataset));
      auto check = [&](const Expr& e) {
        visitConst(e, [&](const Expr& n) {
          // Variables and functions are not looked up here; an unknown one throws when its
          // expression is evaluated.
          if (n.kind != Expr::Kind::Field) return;
          const DataSource* d = ctx_.dataset(n.name);
          if (!d)
            throw ReportError(QStringLiteral("Conjunto de dados desconhecido no modelo %1: %2").arg(t_.name, n.name));
          if (!d->hasField(n.field))
            throw ReportError(QStringLiteral("Campo desconhecido no modelo %1: %2.%3").arg(t_.name, n.name, n.field));
        });
      };
      if (b.condition) check(*b.condition);
      if (b.visible) check(*b.visible);
      for (const ReportObject& o : b.objects) {
        for (const auto& p : o.content.parts)
          if (p.expr) check(*p.expr);
        if (o.imageData) check(*o.imageData);
      }
    }
  }

  void runMaster() {
    const DataSource* data = ctx_.dataset(master_->dataset);
    if (!data)
      throw ReportError(QStringLiteral("A banda de dados do modelo %1 não tem conjunto de dados").arg(t_.name));
    for (const Band& b : t_.bands)
      for (const ReportObject& o : b.objects)
        for (const auto& p : o.content.parts)
          if (p.expr)
            visitConst(*p.expr, [&](const Expr& e) {
              if (e.kind != Expr::Kind::Aggregate) return;
              aggregates_[size_t(e.slot)].isCount = e.name == u"COUNT"_qs;
              aggregates_[size_t(e.slot)].arg = e.args.empty() ? nullptr : e.args[0].get();
            });
    const int n = data->rowCount();
    for (int r = 0; r < n; ++r) {
      rows_[master_->dataset] = r;
      line_ = r + 1;
      // The outermost level whose value differs decides: it and every level inside it restart.
      // With two groups, a change in the outer gives 0 and reopens both, a change in the inner
      // alone gives 1, and no change leaves 2, so neither group loop below runs.
      int changed = int(groups_.size());
      for (int g = 0; g < int(groups_.size()); ++g) {
        const QVariant v = evaluate(*groups_[size_t(g)].header->condition, *this);
        if (r == 0 || v != groups_[size_t(g)].value) {
          changed = g;
          break;
        }
      }
      if (r > 0) {
        // The previous row's values close the groups that end here.
        rows_[master_->dataset] = r - 1;
        line_ = r;
        for (int g = int(groups_.size()) - 1; g >= changed; --g)
          if (groups_[size_t(g)].footer) printBand(*groups_[size_t(g)].footer);
        rows_[master_->dataset] = r;
        line_ = r + 1;
      }
      for (int g = changed; g < int(groups_.size()); ++g) {
        groups_[size_t(g)].value = evaluate(*groups_[size_t(g)].header->condition, *this);
        // The old group's footer has printed by now, so its totals can be cleared for the new one.
        resetAggregates(groups_[size_t(g)].footer);
        printBand(*groups_[size_t(g)].header);
      }
      // Added before the row is printed, so a total shown in the master band includes its own row.
      // COUNT goes up by one per row whatever its argument.
      for (Agg& a : aggregates_) {
        ++a.count;
        if (a.arg) a.sum += toNumber(evaluate(*a.arg, *this));
      }
      printBand(*master_);
      printDetails();
    }
    // The last row is still current, so the closing footers show its values; an empty dataset
    // prints no group at all.
    if (n > 0)
      for (int g = int(groups_.size()) - 1; g >= 0; --g)
        if (groups_[size_t(g)].footer) printBand(*groups_[size_t(g)].footer);
  }

  void printDetails() {
    for (const Band* d : details_) {
      const DataSource* data = ctx_.dataset(d->dataset);
      if (d->detailField.isEmpty()) {
        for (int r = 0; r < data->rowCount(); ++r) {
          rows_[d->dataset] = r;
          printBand(*d);
        }
        continue;
      }
      // The detail rows by their key, found once per band: a long master list stays linear.
      auto& byKey = detailRows_[d];
      if (byKey.isEmpty())
        for (int r = 0; r < data->rowCount(); ++r) byKey[toText(data->value(r, d->detailField))].push_back(r);
      const QString key = d->masterField.isEmpty() ? QString() : toText(field(master_->dataset, d->masterField));
      for (int r : byKey.value(key)) {
        rows_[d->dataset] = r;
        printBand(*d);
      }
    }
  }

  void resetAggregates(const Band* owner) {
    // Without this return, a group with no footer would clear any slots whose owner is null.
    if (!owner) return;
    for (size_t i = 0; i < aggregates_.size(); ++i)
      if (aggregateOwner_[i] == owner) aggregates_[i].sum = 0, aggregates_[i].count = 0;
  }

  // Lowest point the content may reach: a 297 mm page with a 10 mm margin and a 15 mm footer gives
  // 272.
  double limit() const { return t_.page.size.height() - t_.page.bottom - (pageFooter_ ? pageFooter_->height : 0); }

  void newPage() {
    PreparedPage p;
    p.size = t_.page.size;
    out_.pages.push_back(std::move(p));
    // Set before the header is placed, because the header may print the page number.
    pageNumber_ = int(out_.pages.size());
    y_ = t_.page.top;
    if (pageHeader_ && (pageNumber_ > 1 || pageHeader_->printOnFirstPage)) place(*pageHeader_);
    // Marks the page as empty: printBand breaks only when y_ has moved past this point.
    contentTop_ = y_;
  }

  void endPage() {
    if (!pageFooter_) return;
    y_ = t_.page.size.height() - t_.page.bottom - pageFooter_->height;
    place(*pageFooter_);
  }

  void printBand(const Band& b) {
    if (b.visible && !toBool(evaluate(*b.visible, *this))) return;
    const bool pageHasContent = y_ > contentTop_ + 0.001;
    // A band taller than the whole page goes on a page of its own rather than asking for pages forever.
    if (pageHasContent && (b.startNewPage || y_ + b.height > limit() + 0.001)) {
      // The footer comes first, while Page still holds the number of the page being closed.
      endPage();
      newPage();
    }
    place(b);
  }

  // Copies the style and expands the text now, with the current row and page. The band takes its
  // fixed height even when its text is longer or its objects are disabled.
  void place(const Band& b) {
    PreparedPage& page = out_.pages.back();
    for (const ReportObject& o : b.objects) {
      if (!o.enabled) continue;
      PreparedItem item;
      item.kind = o.kind;
      item.name = o.name;
      item.rect = o.rect.translated(t_.page.left, y_);
      item.style = o.style;
      item.image = o.image;
      if (o.imageData) {
        const QVariant v = evaluate(*o.imageData, *this);
        item.image = QImage::fromData(v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8());
      }
      if (o.kind == ObjectKind::Text || o.kind == ObjectKind::Barcode || o.kind == ObjectKind::QrCode)
        item.text = expand(o.content, *this, o.numberFormat);
      page.items.push_back(std::move(item));
    }
    y_ += b.height;
  }

  const Template& t_;
  const ReportContext& ctx_;
  int totalPages_;
  PreparedReport out_;
  std::vector<const Band*> titles_, details_, summaries_;
  const Band* pageHeader_ = nullptr;
  const Band* pageFooter_ = nullptr;
  const Band* master_ = nullptr;
  std::vector<GroupLevel> groups_;
  std::vector<Agg> aggregates_;
  std::vector<const Band*> aggregateOwner_;
  QHash<QString, int> rows_;
  QHash<const Band*, QHash<QString, QList<int>>> detailRows_;
  int pageNumber_ = 0;
  int line_ = 0;
  double y_ = 0;
  double contentTop_ = 0;
};

}  // namespace

// The first pass finds how many pages there are, say 3, and the second prints that number as
// TotalPages. Variable handlers and functions are then called in both passes, so they should
// answer alike each time.
PreparedReport prepare(const Template& t, const ReportContext& ctx) {
  PreparedReport first = Preparer(t, ctx, 0).run();
  if (!t.usesTotalPages) return first;
  return Preparer(t, ctx, int(first.pages.size())).run();
}

}  // namespace vd::report
