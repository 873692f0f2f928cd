/*
 * Builds a search picker from a description and runs its searches. Each grid has a pane of cursor,
 * model and view, the main grid being pane 0. A search turns its text into a KeysetSource, shows
 * its pane, reopens the cursor inside a model reset and selects the first row, which in turn
 * notifies the row callback. Reaching either end of the rows held fetches another window. pane_
 * decides what cursor() and grid() mean, inUse_ settles which search a shared edit runs, and exit_
 * decides whether answer() yields a value.
 */
#include "platform/ui/lookupdialog.h"

#include <QCoreApplication>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/core/format.h"
#include "platform/ui/guard.h"

namespace vd {

namespace {

// What a search edit accepts while typing, letters made capitals where the search wants them.
class SearchValidator : public QValidator {
 public:
  // The anchors make the whole text match, and the group keeps them around every alternative:
  // "A|B" becomes \A(?:A|B)\z, which refuses "AB".
  SearchValidator(const QString& accepts, bool upperCase, QObject* parent)
      : QValidator(parent),
        accepts_(accepts.isEmpty() ? QString() : QStringLiteral("\\A(?:") + accepts + QStringLiteral(")\\z")),
        upper_(upperCase) {}
  // Never answers Intermediate, so the expression must match each partial text on the way to a
  // full one: a pattern for exactly four digits would refuse the first digit. Capitals are made
  // before the match, so with upper_ set the expression is tested against capitals.
  State validate(QString& input, int&) const override {
    if (upper_) input = input.toUpper();
    if (!accepts_.pattern().isEmpty() && !accepts_.match(input).hasMatch()) return Invalid;
    return Acceptable;
  }

 private:
  QRegularExpression accepts_;
  bool upper_;
};

}  // namespace

LookupModel::LookupModel(KeysetCursor& cursor, QList<LookupColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), cursor_(cursor), columns_(std::move(columns)) {}

int LookupModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : cursor_.rowCount();
}

int LookupModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(columns_.size());
}

QVariant LookupModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const LookupColumn& c = columns_[index.column()];
  if (role == Qt::TextAlignmentRole && c.alignment) return QVariant::fromValue(c.alignment | Qt::AlignVCenter);
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  const QVariant v = c.compute ? c.compute(cursor_, index.row()) : cursor_.value(index.row(), c.field);
  if (role == Qt::EditRole) return v;
  if (v.isNull() || !v.isValid()) return QString();
  if (!c.mask.isEmpty()) return formatFloat(c.mask, v.toDouble());
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
  return v.toString();
}

QVariant LookupModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o == Qt::Horizontal && section >= 0 && section < columns_.size()) {
    if (role == Qt::DisplayRole) return columns_[section].title;
    if (role == Qt::TextAlignmentRole && columns_[section].alignment)
      return QVariant::fromValue(columns_[section].alignment | Qt::AlignVCenter);
  }
  return QAbstractTableModel::headerData(section, o, role);
}

// Widths belong to the view and are not touched here; call applyWidths afterwards if the new
// columns ask for their own.
void LookupModel::setColumns(QList<LookupColumn> columns) {
  beginResetModel();
  columns_ = std::move(columns);
  endResetModel();
}

void LookupModel::applyWidths(QTableView& view) const {
  for (int i = 0; i < columns_.size(); ++i)
    if (columns_[i].width > 0) view.setColumnWidth(i, columns_[i].width);
}

bool LookupModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && !cursor_.atEnd();
}

// The cursor reports the size of the new window through the callback, so the insertion is
// announced with exact rows: 50 held and 50 new give rows 50 to 99. It must call back exactly when
// it returns a count above zero, or the begin and end calls would not pair.
void LookupModel::fetchMore(const QModelIndex& parent) {
  if (parent.isValid()) return;
  const int before = cursor_.rowCount();
  const int added = cursor_.fetchForward([&](int n) { beginInsertRows({}, before, before + n - 1); });
  if (added > 0) endInsertRows();
}

// The new rows take 0 to n - 1 and the held ones move down by n, so a row number taken before the
// call needs the returned count added.
int LookupModel::fetchBefore() {
  const int added = cursor_.fetchBackward([&](int n) { beginInsertRows({}, 0, n - 1); });
  if (added > 0) endInsertRows();
  return added;
}

void LookupModel::reset(const std::function<void()>& change) {
  beginResetModel();
  try {
    change();
  } catch (...) {
    // A failed change leaves an empty cursor and a finished reset, so the view is not stuck
    // halfway through one; the caller still gets the exception.
    cursor_.openEmpty();
    endResetModel();
    throw;
  }
  endResetModel();
}

LookupDialog::LookupDialog(Connection& connection, LookupDescription description, QWidget* parent)
    : SuiteDialog(parent), desc_(std::move(description)) {
  setObjectName(desc_.objectName);
  setWindowTitle(desc_.caption);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  build(connection);
  // No search is in use yet, and this stays -1 when the description has none. The start index is
  // clamped: with three searches, an initialSearch of 5 becomes 2. onRowChanged cannot be set
  // before the constructor ends, so this first search does not reach it.
  inUse_ = -1;
  useSearch(qBound(0, desc_.initialSearch, qMax(0, int(desc_.searches.size()) - 1)));
}

LookupDialog::~LookupDialog() = default;

void LookupDialog::build(Connection& connection) {
  auto* top = new QVBoxLayout(this);
  const bool switched = std::any_of(desc_.searches.cbegin(), desc_.searches.cend(),
                                    [](const LookupSearch& s) { return !s.option.isEmpty(); });
  // The edits: one per name; with options, the in-use search's edit alone shows under one label.
  auto* form = new QFormLayout;
  QWidget* editRow = nullptr;
  QHBoxLayout* editRowLayout = nullptr;
  if (switched) {
    label_ = new QLabel(this);
    editRow = new QWidget(this);
    editRowLayout = new QHBoxLayout(editRow);
    editRowLayout->setContentsMargins(0, 0, 0, 0);
    form->addRow(label_, editRow);
  }
  for (const LookupSearch& s : desc_.searches) {
    // Searches sharing an edit name get one widget, set up here for the first of them; useSearch
    // sets it up again for whichever is chosen.
    if (s.edit.isEmpty() || edit(s.edit)) continue;
    auto* e = new QLineEdit(this);
    e->setObjectName(s.edit);
    edits_ << e;
    if (switched)
      editRowLayout->addWidget(e);
    else
      form->addRow(new QLabel(s.label, this), e);
    configureEdit(*e, s);
    e->installEventFilter(this);
    connect(e, &QLineEdit::textChanged, this, [this, e](const QString& t) {
      runGuarded([&] {
        // The search is looked up when the text changes, not when the edit is built, because a
        // shared edit may serve another search by then.
        if (const LookupSearch* s = searchOf(e->objectName()); s && !s->searchOnLeave) runSearch(*s, t);
      });
    });
    connect(e, &QLineEdit::editingFinished, this, [this, e] {
      runGuarded([&] {
        const LookupSearch* s = searchOf(e->objectName());
        if (!s) return;
        // Rewriting the text fires textChanged, which runs an as-you-type search again. A search
        // on leaving runs below instead, with the rewritten text. Unchanged text is not set.
        if (s->onLeave)
          if (const QString novo = s->onLeave(e->text()); novo != e->text()) e->setText(novo);
        if (s->searchOnLeave) runSearch(*s, e->text());
      });
    });
  }
  if (form->rowCount() > 0) top->addLayout(form);
  if (switched) {
    auto* group = new QGroupBox(desc_.optionsTitle, this);
    auto* gl = new QHBoxLayout(group);
    for (int i = 0; i < desc_.searches.size(); ++i) {
      const LookupSearch& s = desc_.searches[i];
      if (s.option.isEmpty()) continue;
      auto* r = new QRadioButton(s.option, group);
      r->setObjectName(s.optionName);
      r->setEnabled(s.enabled);
      options_ << r;
      gl->addWidget(r);
      // Uses clicked rather than toggled, because useSearch itself checks the options and would
      // otherwise be entered again. The index is the search's place in the description, which
      // differs from the option's place when some searches have no option.
      connect(r, &QRadioButton::clicked, this, [this, i] { runGuarded([&] { useSearch(i); }); });
    }
    top->addWidget(group);
  }
  // The main grid has to be added first and the others in description order: paneOf relies on pane
  // 0 being the main one and on otherGrids[i] being pane i + 1.
  top->addWidget(addPane(connection, QStringLiteral("DBGrid1"), desc_.columns), 1);
  for (const LookupGrid& g : desc_.otherGrids) {
    QTableView* view = addPane(connection, g.objectName, g.columns);
    view->hide();
    top->addWidget(view, 1);
  }
  extra_ = new QVBoxLayout;
  top->addLayout(extra_);
  buttons_ = new QHBoxLayout;
  buttons_->addStretch(1);
  auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
  sair->setObjectName(QStringLiteral("sair"));
  sair->setToolTip(QStringLiteral("Sair"));
  // With auto-default on, Return on the focused button would click it instead of moving the focus
  // on.
  sair->setAutoDefault(false);
  connect(sair, &QPushButton::clicked, this, [this] { runGuarded([&] { pick(); }); });
  buttons_->addWidget(sair);
  top->addLayout(buttons_);
}

QTableView* LookupDialog::addPane(Connection& connection, const QString& objectName,
                                  const QList<LookupColumn>& columns) {
  Pane p;
  p.cursor = std::make_unique<KeysetCursor>(connection, desc_.windowRows);
  // The cursor lives on the heap, so this reference, kept by the model and the scroll handler,
  // stays valid when the pane is moved into panes_ or the vector grows.
  KeysetCursor& cursor = *p.cursor;
  p.view = new QTableView(this);
  QTableView* view = p.view;
  view->setObjectName(objectName);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->verticalHeader()->hide();
  p.model = new LookupModel(cursor, columns, this);
  LookupModel* model = p.model;
  view->setModel(model);
  model->applyWidths(*view);
  view->installEventFilter(this);
  panes_.push_back(std::move(p));
  // Connected after setModel, which gives the view the selection model used here.
  connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    runGuarded([&] {
      if (onRowChanged) onRowChanged(*this);
    });
  });
  connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, view, model, &cursor](int v) {
    // Adding rows and scrolling move the bar again, so the flag keeps one arrival at the top from
    // fetching window after window.
    if (v == view->verticalScrollBar()->minimum() && !cursor.atStart() && !fetchingBefore_)
      runGuarded([&] {
        fetchingBefore_ = true;
        const int row = currentRow();
        const int added = model->fetchBefore();
        if (added > 0) {
          // Puts the former first row back at the top so the rows do not jump. With 50 rows added,
          // that row is now 50, and a current row of 3 becomes 53.
          view->scrollTo(model->index(added, 0), QAbstractItemView::PositionAtTop);
          if (row >= 0) setCurrentRow(row + added);
        }
        fetchingBefore_ = false;
      });
  });
  connect(view, &QTableView::doubleClicked, this, [this] {
    runGuarded([&] {
      if (onDoubleClick) onDoubleClick(*this);
      pick();
    });
  });
  return view;
}

// No search, an empty grid name or a name not found among the other grids all give the main grid.
int LookupDialog::paneOf(const LookupSearch* s) const {
  if (s && !s->grid.isEmpty())
    for (int i = 0; i < desc_.otherGrids.size(); ++i)
      if (desc_.otherGrids[i].objectName == s->grid) return i + 1;
  return 0;
}

// Has to run before cursor(), grid() or panes_[pane_] is used for a search, as all three follow
// pane_.
void LookupDialog::showPane(int pane) {
  if (pane == pane_) return;
  panes_[pane].view->show();
  panes_[pane_].view->hide();
  pane_ = pane;
}

const LookupSearch* LookupDialog::inUse() const {
  return inUse_ >= 0 && inUse_ < desc_.searches.size() ? &desc_.searches[inUse_] : nullptr;
}

void LookupDialog::configureEdit(QLineEdit& e, const LookupSearch& s) {
  // 32767 is QLineEdit's own default; setting it lifts the limit a previous search left on a
  // shared edit.
  e.setMaxLength(s.maxLength > 0 ? s.maxLength : 32767);
  // setValidator does not delete the one it replaces, so validators would pile up as children of
  // the edit with every change of search.
  delete e.validator();
  e.setValidator(new SearchValidator(s.accepts, s.upperCase, &e));
}

QLineEdit* LookupDialog::edit(const QString& objectName) const {
  for (QLineEdit* e : edits_)
    if (e->objectName() == objectName) return e;
  return nullptr;
}

// With searches described, the index must be a valid one, as it is not checked here. Without any,
// the main grid is opened on the lookup's own source and inUse_ stays as it was.
void LookupDialog::useSearch(int index) {
  if (desc_.searches.isEmpty()) {
    panes_[0].model->reset([&] {
      cursor().setSource(sourceFor(nullptr));
      if (desc_.startEmpty)
        cursor().openEmpty();
      else
        cursor().openAtStart();
    });
    afterSearch();
    return;
  }
  inUse_ = index;
  const LookupSearch& s = desc_.searches[index];
  for (QRadioButton* r : options_) r->setChecked(r->objectName() == s.optionName);
  if (label_) label_->setText(s.label);
  QLineEdit* e = edit(s.edit);
  if (e) {
    if (label_)
      for (QLineEdit* other : edits_) other->setVisible(other == e);
    configureEdit(*e, s);
    // Clearing would otherwise fire textChanged and start a search before the right pane is shown;
    // the search is run explicitly below.
    const QSignalBlocker block(e);
    e->clear();
  }
  showPane(paneOf(&s));
  if (s.searchOnLeave) {
    // Nothing is shown until the text is left.
    panes_[pane_].model->reset([&] {
      cursor().setSource(sourceFor(&s));
      cursor().openEmpty();
    });
    afterSearch();
  } else {
    runSearch(s, QString());
  }
  if (e) e->setFocus();
}

void LookupDialog::setEqualValues(const QString& optionName, const QVariantList& values) {
  for (const LookupSearch& s : desc_.searches)
    if (s.optionName == optionName) return setEqualFields(optionName, s.equalFields, values);
}

// Stores the values in every search with that option name, so one not in use picks them up when it
// is chosen. The one in use runs again at once with the text in its edit, unless it waits for the
// edit to be left.
void LookupDialog::setEqualFields(const QString& optionName, const QStringList& fields, const QVariantList& values) {
  for (int i = 0; i < desc_.searches.size(); ++i) {
    LookupSearch& s = desc_.searches[i];
    if (s.optionName != optionName) continue;
    s.equalFields = fields;
    s.equalValues = values;
    if (i == inUse_ && !s.searchOnLeave) {
      const QLineEdit* e = edit(s.edit);
      runSearch(s, e ? e->text() : QString());
    }
  }
}

const LookupSearch* LookupDialog::searchOf(const QString& editName) const {
  // The search in use wins when several share the edit; otherwise the first in the description
  // that reads it is taken.
  if (const LookupSearch* s = inUse(); s && s->edit == editName) return s;
  for (const LookupSearch& c : desc_.searches)
    if (c.edit == editName) return &c;
  return nullptr;
}

// Shows the rows and the grid of that search without changing inUse_, the checked option or the
// text in the edit. An unknown edit name does nothing.
void LookupDialog::search(const QString& editName, const QString& text) {
  if (const LookupSearch* s = searchOf(editName)) runSearch(*s, text);
}

// Gathers the shown columns first, then the hidden, key, order, answer and search fields, skipping
// names already present in any letter case. A search on another grid takes its rows, keys, order
// and conditions from that grid, and the lookup's equal fields are not applied to it.
KeysetSource LookupDialog::sourceFor(const LookupSearch* s) const {
  KeysetSource src;
  if (const int pane = paneOf(s); pane > 0) {
    const LookupGrid& g = desc_.otherGrids[pane - 1];
    src.from = g.from;
    for (const LookupColumn& c : g.columns)
      if (!src.columns.contains(c.field, Qt::CaseInsensitive)) src.columns << c.field;
    for (const QString& f : g.otherFields + g.keyFields + g.order + QStringList{desc_.answerField, s->field})
      if (!f.isEmpty() && !src.columns.contains(f, Qt::CaseInsensitive)) src.columns << f;
    src.keyFields = g.keyFields;
    src.order = g.order;
    src.conditions = g.conditions;
    src.conditionArgs = g.conditionArgs;
    return src;
  }
  src.table = desc_.table;
  for (const LookupColumn& c : desc_.columns)
    if (!src.columns.contains(c.field, Qt::CaseInsensitive)) src.columns << c.field;
  for (const QString& f : desc_.otherFields + desc_.keyFields + desc_.order + QStringList{desc_.answerField})
    if (!f.isEmpty() && !src.columns.contains(f, Qt::CaseInsensitive)) src.columns << f;
  if (s && !src.columns.contains(s->field, Qt::CaseInsensitive)) src.columns << s->field;
  src.keyFields = desc_.keyFields;
  src.equalFields = desc_.equalFields;
  src.equalValues = desc_.equalValues;
  src.order = desc_.order;
  src.conditions = desc_.conditions;
  src.conditionArgs = desc_.conditionArgs;
  return src;
}

void LookupDialog::runSearch(const LookupSearch& s, const QString& text) {
  KeysetSource src = sourceFor(&s);
  using Mode = LookupSearch::Mode;
  // Text of spaces alone counts as none: no condition is added, and the rows open from the start,
  // or empty with startEmpty.
  const bool blank = text.trimmed().isEmpty();
  const bool contains = s.mode == Mode::NearestOrContains && !blank && text.startsWith(u'%');
  const bool nearest = (s.mode == Mode::Nearest || s.mode == Mode::NearestOrContains) && !contains;
  // openAt below is given a single key value, so the order is reduced to the one field searched. A
  // search's own equal fields replace the lookup's only in this branch.
  if (nearest) {
    src.order = QStringList{s.field};
    if (!s.equalFields.isEmpty()) {
      src.equalFields = s.equalFields;
      src.equalValues = s.equalValues;
    }
  } else {
    if (!s.order.isEmpty()) src.order = s.order;
  }
  if (!nearest && !blank) {
    QVariant v;
    // Without a bound function, "SIL" becomes "SIL%" for Prefix and "%SIL%" for Contains, while
    // "%SIL" in NearestOrContains becomes "%SIL%". A bound function in that last mode serves both
    // uses, so it has to return a key or a whole pattern depending on the leading "%".
    if (s.bound)
      v = s.bound(text);
    else if (s.mode == Mode::Exact)
      v = text;
    else if (s.mode == Mode::Contains)
      v = u'%' + text + u'%';
    else
      v = text + u'%';
    // Condition and value are both appended last, which keeps the positional "?" marks in step
    // with their arguments.
    src.conditions << quoteIdentifier(s.field) +
                          (s.mode == Mode::Exact ? QStringLiteral(" = ?") : QStringLiteral(" LIKE ?"));
    src.conditionArgs << v;
    src.sortMatches = s.mode != Mode::Exact;
  }
  showPane(paneOf(&s));
  panes_[pane_].model->reset([&] {
    cursor().setSource(src);
    if (blank && desc_.startEmpty)
      cursor().openEmpty();
    else if (nearest && !blank)
      cursor().openAt({s.bound ? s.bound(text) : QVariant(text)});
    else
      cursor().openAtStart();
  });
  afterSearch();
}

void LookupDialog::afterSearch() {
  // A model reset clears the current row without a signal, so selecting row 0 counts as a change
  // and reaches onRowChanged. With no rows there is nothing to select, and the callback is run
  // directly so the caller's panels can follow.
  if (cursor().rowCount() > 0) {
    setCurrentRow(0);
    grid()->scrollToTop();
  } else if (onRowChanged) {
    onRowChanged(*this);
  }
}

int LookupDialog::currentRow() const {
  const QModelIndex i = grid()->currentIndex();
  return i.isValid() ? i.row() : -1;
}

// Reaches only rows already held by the model; a row outside them is ignored and nothing is
// fetched.
void LookupDialog::setCurrentRow(int row) {
  const Pane& p = panes_[pane_];
  if (row < 0 || row >= p.model->rowCount()) return;
  p.view->setCurrentIndex(p.model->index(row, 0));
}

QVariant LookupDialog::value(const QString& field) const {
  return panes_[pane_].cursor->value(currentRow(), field);
}

// An empty optional means no answer was given, which differs from an answer whose field is null.
// Leaving by Escape gives none, and leaving by the close box gives one only with closeBoxAnswers.
std::optional<QVariant> LookupDialog::answer() const {
  if (currentRow() < 0) return std::nullopt;
  if (exit_ == Exit::Picked || (exit_ == Exit::CloseBox && desc_.closeBoxAnswers)) return value(desc_.answerField);
  return std::nullopt;
}

// exit_ is set before closing so that code run by the close can already read answer(). An empty
// grid still closes with mrOk, so callers should test answer() and not the result code alone.
void LookupDialog::pick() {
  exit_ = Exit::Picked;
  done(mrOk);
}

void LookupDialog::reject() {
  // Keeps a kind of exit already recorded; only a dialog still open is marked as left by the close
  // box.
  if (exit_ == Exit::Open) exit_ = Exit::CloseBox;
  SuiteDialog::reject();
}

void LookupDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    if (desc_.escapeCancels) {
      exit_ = Exit::Escape;
      SuiteDialog::reject();
    }
    // Accepted even when Escape does not cancel, because QDialog's own handling would close the
    // dialog.
    e->accept();
    return;
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // Moving on takes the focus from an edit, which is what sets off its rewriting and its search
    // on leaving.
    focusNextChild();
    e->accept();
    return;
  }
  SuiteDialog::keyPressEvent(e);
}

bool LookupDialog::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const int key = k->key();
    const bool move = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    // The arrows in a search edit move the grid, so the user never leaves the edit to choose a row.
    if (move && watched != grid()) {
      // The copy passes through this filter again with the grid as the watched object, so the
      // fetch below also works for keys pressed in an edit.
      QKeyEvent copy(QEvent::KeyPress, key, k->modifiers());
      QCoreApplication::sendEvent(grid(), &copy);
      return true;
    }
    if (watched == grid() && (key == Qt::Key_Up || key == Qt::Key_PageUp) && currentRow() <= 0 &&
        !cursor().atStart()) {
      const int added = panes_[pane_].model->fetchBefore();
      // Up on the first row does not move the scroll bar, so the earlier window is fetched here.
      // With 50 rows added the former first row is selected as row 50, and the key, still passed
      // on, then moves up from there to 49.
      if (added > 0) setCurrentRow(added);
    }
  }
  return SuiteDialog::eventFilter(watched, e);
}

}  // namespace vd
