#pragma once
// A table cursor over SQL, the same on both engines: an index by name (or by field names) gives the
// order; ranges, FindKey/FindNearest and Locate become bound WHERE/ORDER BY clauses. The cursor
// keeps the ordered list of row keys and fetches the rows themselves in small windows, so no read
// transaction stays open between calls.
#include <QHash>
#include <deque>
#include <functional>

#include "platform/data/catalog.h"
#include "platform/data/connection.h"
#include "platform/data/field.h"
#include "platform/data/filter.h"

namespace vd {

class Table : public FieldOwner {
 public:
  enum class State { Inactive, Browse, Edit, Insert };
  struct LocateOptions {
    bool caseInsensitive;
    bool partialKey;  // text values match by prefix
  };
  using Bookmark = QVariantList;
  using RecordFilter = std::function<bool(Table&)>;

  explicit Table(Connection& connection, const QString& tableName = {});
  ~Table() override;
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  Connection& connection() const { return *conn_; }
  void setTableName(const QString& name);
  const QString& tableName() const { return tableName_; }
  // Whether the table exists (a file for the local engine, a catalogue row for Firebird).
  bool exists() const;

  void open();
  void close();
  bool isActive() const { return state_ != State::Inactive; }
  State state() const { return state_; }
  // Reads the key list again, keeping the current record when it is still there.
  void refresh();

  // Order. An empty index name is the primary key. Changing the order keeps the current record and
  // cancels a range.
  void setIndexName(const QString& name);
  const QString& indexName() const { return indexName_; }
  void setIndexFieldNames(const QString& fields);  // "A;B"
  const QString& indexFieldNames() const { return indexFieldNames_; }
  QStringList indexNames() const;
  QStringList orderFields() const { return orderFields_; }

  // Range over the first fields of the current order (a partial key gives fewer values).
  void setRange(const QVariantList& start, const QVariantList& end);
  void cancelRange();
  bool rangeActive() const { return rangeActive_; }

  // Exact match on the first fields of the current order; false leaves the cursor where it was.
  bool findKey(const QVariantList& values);
  // First record at or after the values in the current order, else the last one.
  void findNearest(const QVariantList& values);
  bool locate(const QString& fields, const QVariantList& values, LocateOptions options = {false, false});

  void first();
  void last();
  void next();
  void prior();
  void moveBy(int n);
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  bool isEmpty();
  int recordCount();
  int recNo();  // 1-based; 0 when empty

  Bookmark bookmark();
  bool bookmarkValid(const Bookmark& b);
  void gotoBookmark(const Bookmark& b);  // DbError when the record is gone

  // Filter text (see filter.h) and/or a record callback; both apply while filtered() is on.
  void setFilter(const QString& text);
  const QString& filter() const { return filterText_; }
  void setFiltered(bool on);
  bool filtered() const { return filtered_; }
  void setFilterOptions(FilterOptions o);
  void setOnFilterRecord(RecordFilter f);

  void append();
  void insert() { append(); }
  void edit();
  void post();
  void cancel();
  void deleteRecord();
  void appendRecord(const QVariantList& values);  // values in field order; missing ones stay null
  // Deletes every row of the table (ignores range and filter).
  void emptyTable();

  // Detail of a master table: the first fields of this table's order (or detailFields when given)
  // follow the master's fields; the detail re-reads whenever the master moves.
  void setMasterSource(Table* master, const QString& masterFields, const QString& detailFields = {});

  int fieldCount() const { return int(fields_.size()); }
  Field& field(int i);
  Field& fieldByName(const QString& name);
  Field* findField(const QString& name);
  QStringList fieldNames() const;
  const QList<ColumnInfo>& columns() const { return cols_; }

  QVariant fieldValue(int index) const override;
  void setFieldValue(int index, const QVariant& value) override;

  // Views (grids, bound edits) follow the cursor through these; returns an id for removeListener.
  int addListener(DataListeners::Listener l) { return listeners_.add(std::move(l)); }
  void removeListener(int id) { listeners_.remove(id); }

 private:
  struct Where {
    QStringList parts;
    QVariantList args;
    void add(const QString& sql, const QVariantList& a = {}) {
      parts << sql;
      args += a;
    }
    QString text() const {
      return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    }
  };

  void requireActive() const;
  void requireBrowse();
  void checkBrowseMode();
  int columnIndex(const QString& name) const;
  void applyOrder();
  QString selectColumns() const;
  QString orderBy() const;
  QString identityList() const;
  // "<identity> = ?" (columns joined by AND) for one row's key; its values are appended to `args`.
  QString identityWhere(const QVariantList& key, QVariantList& args) const;
  Where baseWhere() const;
  QVariant normalizeSearch(int col, const QVariant& v) const;
  QString param(int col) const;
  QString tupleCompare(const QStringList& fields, const QVariantList& values, bool greater, QVariantList& args) const;
  QVariantList keyOfRow(const QVariantList& row) const;
  static QString keyString(const QVariantList& key);
  void rebuildKeys();
  void ensureKeys();
  void setPosition(int pos);
  const QVariantList* currentRow() const;
  void fetchWindow(int pos);
  bool gotoFirstInKeyset(const ResultSet& r);
  void notifyDetails();
  void masterChanged();
  QVariantList masterValues() const;

  Connection* conn_;
  QString tableName_;
  QString inUseFile_;
  QList<ColumnInfo> cols_;
  std::deque<Field> fields_;
  QList<IndexDef> indices_;
  QList<int> identityCols_;  // columns of the primary key; empty: the engine's row id
  QString indexName_;
  QString indexFieldNames_;
  QStringList orderFields_;
  bool orderDesc_ = false;

  bool rangeActive_ = false;
  QVariantList rangeStart_, rangeEnd_;

  QString filterText_;
  bool filtered_ = false;
  FilterOptions filterOptions_;
  RecordFilter onFilter_;
  SqlCondition filterSql_;

  Table* master_ = nullptr;
  QStringList masterFields_;
  QStringList detailFields_;
  QVariantList lastMasterValues_;
  QList<Table*> details_;

  QList<QVariantList> keys_;
  QHash<QString, int> keyIndex_;
  bool keysStale_ = true;
  QVariantList currentKey_;
  int pos_ = -1;
  bool eof_ = true;
  bool bof_ = true;
  mutable QHash<QString, QVariantList> cache_;

  State state_ = State::Inactive;
  QVariantList editBuf_;
  QVariantList editOrig_;
  const QVariantList* filterRow_ = nullptr;
  DataListeners listeners_;
};

}  // namespace vd
