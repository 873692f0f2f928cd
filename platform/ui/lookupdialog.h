#pragma once
// The one lookup dialog of the suite: a modal picker over one table, described as data (table, columns,
// search fields, fixed conditions, order, the value handed back). The user types into a search edit and
// the grid moves as they type; the grid reads the table through a keyset cursor, a window at a time, so a
// table of any size opens at once. Every typed text is a bound value; table, column and order names come
// only from the description the program wrote.
#include <QAbstractTableModel>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/data/keysetcursor.h"
#include "platform/ui/dialogs.h"

class QLineEdit;
class QRadioButton;
class QTableView;
class QLabel;
class QGroupBox;
class QVBoxLayout;
class QHBoxLayout;

namespace vd {

struct LookupColumn {
  QString field;
  QString title;
  QString mask;  // number mask of the column ("0.00"); empty: the value as text
  // A value the program computes from the row (a description looked up in another table, a price);
  // empty: the cursor's column `field`.
  std::function<QVariant(const KeysetCursor& cursor, int row)> compute = {};
  Qt::Alignment alignment = {};  // of the cells and the title; none: the view's default
  int width = 0;                 // in pixels; 0: the view's default
};

struct LookupSearch {
  enum class Mode {
    Nearest,            // the grid goes to the first row at or after the text, in the field's order
    Prefix,             // only rows whose field begins with the text
    Contains,           // only rows whose field holds the text anywhere
    Exact,              // only rows whose field equals the text
    NearestOrContains,  // a text beginning with "%" lists the rows whose field is like the text followed
                        // by "%"; any other text is a nearest search
  };
  QString edit;   // objectName of the search edit it reads (searches may share one)
  QString label;  // caption shown over that edit while this search is in use
  QString field;  // the column searched
  Mode mode = Mode::Nearest;
  QString option;      // caption of its radio option (empty: no option; the edit always searches)
  QString optionName;  // objectName of that option
  int maxLength = 0;
  bool upperCase = true;
  QString accepts;  // regular expression of the text the edit accepts while typing (empty: any)
  // Leading index fields held equal while this search orders (e.g. the company); empty: the lookup's own.
  QStringList equalFields;
  QVariantList equalValues;
  // The value bound for the text (Nearest: the key sought; Prefix/Contains: the whole LIKE pattern; Exact:
  // the value); empty: the mode's own.
  std::function<QVariant(const QString& text)> bound;
  // Rewrites the text when the edit is left (a code filled with zeros); empty: kept.
  std::function<QString(const QString& text)> onLeave;
  // The grid it searches (objectName of one of the description's other grids); empty: the main grid.
  QString grid;
  // The order of the rows it lists when it is not a nearest search; empty: the lookup's own.
  QStringList order;
  // Searches only when the edit is left, not as the user types; its grid starts empty.
  bool searchOnLeave = false;
  bool enabled = true;  // a disabled search keeps its option greyed out
};

// A grid of its own over rows joined from other tables, shown in place of the main grid while a search
// that names it is in use. Its fields come from the FROM clause the program wrote, named unqualified.
struct LookupGrid {
  QString objectName;
  QString from;
  QList<LookupColumn> columns;
  QStringList otherFields;
  QStringList keyFields;
  QStringList order;
  QStringList conditions;
  QVariantList conditionArgs;
};

struct LookupDescription {
  QString objectName;
  QString caption;
  QString table;
  QList<LookupColumn> columns;  // the grid's columns, in order
  QStringList otherFields;      // read for the program but not shown
  QStringList keyFields;        // the row's identity
  QStringList equalFields;      // leading index fields held equal (the company's range)
  QVariantList equalValues;
  QStringList order;  // the order after the equal fields
  // A condition of the program's own with positional "?" and its values (never operator text).
  QStringList conditions;
  QVariantList conditionArgs;
  QList<LookupSearch> searches;
  QList<LookupGrid> otherGrids;
  QString optionsTitle;  // caption of the group holding the search options
  int initialSearch = 0;
  bool startEmpty = false;  // the grid stays empty until something is typed
  QString answerField;      // the value handed back
  bool closeBoxAnswers = true;
  bool escapeCancels = false;  // Esc closes without an answer (otherwise Esc does nothing)
  int windowRows = 50;
};

class LookupModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  LookupModel(KeysetCursor& cursor, QList<LookupColumn> columns, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  // One window before the first row held; the number of rows added at the top.
  int fetchBefore();
  // Runs a change of the cursor's rows as a reset of the model.
  void reset(const std::function<void()>& change);
  // Other columns over the same rows.
  void setColumns(QList<LookupColumn> columns);
  const QList<LookupColumn>& columns() const { return columns_; }
  // Gives the view the widths the columns ask for.
  void applyWidths(QTableView& view) const;

 private:
  KeysetCursor& cursor_;
  QList<LookupColumn> columns_;
};

class LookupDialog : public SuiteDialog {
  Q_OBJECT
 public:
  enum class Exit { Open, Picked, CloseBox, Escape };
  LookupDialog(Connection& connection, LookupDescription description, QWidget* parent = nullptr);
  ~LookupDialog() override;

  const LookupDescription& description() const { return desc_; }
  // The cursor and the grid the search in use shows (the main grid unless it names another).
  KeysetCursor& cursor() { return *panes_[pane_].cursor; }
  QTableView* grid() const { return panes_[pane_].view; }
  QLineEdit* edit(const QString& objectName) const;
  // Where the program adds its own panels and buttons (under the grid, over the buttons).
  QVBoxLayout* extraArea() const { return extra_; }
  QHBoxLayout* buttonRow() const { return buttons_; }

  // The search in use (its option checked) and the search an edit's text runs.
  int searchInUse() const { return inUse_; }
  void useSearch(int index);
  void search(const QString& editName, const QString& text);
  // New values for the leading fields a search holds equal (a city chosen beside the edit); the search runs
  // again when it is in use.
  void setEqualValues(const QString& optionName, const QVariantList& values);
  // The leading fields held equal by that search and their values; no fields: the lookup's own.
  void setEqualFields(const QString& optionName, const QStringList& fields, const QVariantList& values);

  int currentRow() const;
  void setCurrentRow(int row);
  QVariant value(const QString& field) const;  // of the row under the cursor; null when none
  // The row under the cursor when the dialog was left in a way that answers; nothing otherwise.
  std::optional<QVariant> answer() const;
  Exit exitKind() const { return exit_; }

  // "&Sair" and a double click on a row.
  void pick();
  // Runs after every move of the grid's cursor and every search (the program's panels).
  std::function<void(LookupDialog&)> onRowChanged;
  // Runs on a double click before the dialog closes (a caller that acts only on that).
  std::function<void(LookupDialog&)> onDoubleClick;
  // The close box.
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // One grid, its cursor and its model.
  struct Pane {
    std::unique_ptr<KeysetCursor> cursor;
    LookupModel* model = nullptr;
    QTableView* view = nullptr;
  };
  void build(Connection& connection);
  QTableView* addPane(Connection& connection, const QString& objectName, const QList<LookupColumn>& columns);
  int paneOf(const LookupSearch* s) const;
  void showPane(int pane);
  void runSearch(const LookupSearch& s, const QString& text);
  void afterSearch();
  KeysetSource sourceFor(const LookupSearch* s) const;
  const LookupSearch* inUse() const;
  static void configureEdit(QLineEdit& e, const LookupSearch& s);
  const LookupSearch* searchOf(const QString& editName) const;

  LookupDescription desc_;
  std::vector<Pane> panes_;  // the main grid first, then the description's other grids
  int pane_ = 0;
  QLabel* label_ = nullptr;
  QVBoxLayout* extra_ = nullptr;
  QHBoxLayout* buttons_ = nullptr;
  QList<QLineEdit*> edits_;
  QList<QRadioButton*> options_;
  int inUse_ = 0;
  Exit exit_ = Exit::Open;
  bool fetchingBefore_ = false;
};

}  // namespace vd
