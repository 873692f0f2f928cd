/*
 * Presents a table as a scrollable, editable cursor that need not hold all its rows. rebuildKeys()
 * reads the ordered identity values of the matching rows into keys_, and fetchWindow() loads full
 * rows around the position into cache_, found by the text form of their key. Range, master link
 * and text filter become SQL in baseWhere(), while a callback filter runs as the keys are read.
 * Edits gather in editBuf_ until post() writes them and marks the keys stale, so navigation calls
 * ensureKeys() before it trusts pos_. Navigation also posts a pending edit first.
 */
#include "platform/data/table.h"

#include "platform/data/local_p.h"

namespace vd {

namespace {
// A fetch at index 100 covers indexes 92 to 131: eight rows before, then the row itself and 31
// after it. Searches ask for a batch of hits instead of one because the first hit may be absent
// from the key list. The cache limit is tested before a fetch, so one window may exceed it.
constexpr int kWindowBefore = 8;
constexpr int kWindowAfter = 32;
constexpr int kSearchBatch = 64;
constexpr int kCacheLimit = 4096;

QStringList splitFields(const QString& s) {
  QStringList out;
  for (const QString& f : s.split(u';', Qt::SkipEmptyParts))
    if (!f.trimmed().isEmpty()) out << f.trimmed();
  return out;
}
}  // namespace

Table::Table(Connection& connection, const QString& tableName) : conn_(&connection), tableName_(tableName) {}

// Both directions of the master link are undone, so neither side keeps a pointer to a destroyed
// table. close() notifies listeners, and an exception leaving a destructor would end the program.
Table::~Table() {
  if (master_) master_->details_.removeAll(this);
  for (Table* d : details_) d->master_ = nullptr;
  try {
    close();
  } catch (...) {
  }
}

void Table::setTableName(const QString& name) {
  if (isActive()) throw DbError(DbErrorCode::State, QStringLiteral("Cannot perform this operation on an open dataset"));
  tableName_ = name;
}

bool Table::exists() const {
  return conn_->catalog().tableExists(tableName_);
}

// The upper-case name is tried first, then the spelling given, and tableName_ takes whichever one
// has columns.
void Table::open() {
  if (isActive()) return;
  Catalog& cat = conn_->catalog();
  QString name = tableName_.toUpper();
  QList<ColumnDef> defs = cat.columns(name);
  if (defs.isEmpty() && name != tableName_) {
    defs = cat.columns(tableName_);
    if (!defs.isEmpty()) name = tableName_;
  }
  if (defs.isEmpty())
    throw DbError(DbErrorCode::TableNotFound, QStringLiteral("Table does not exist: %1").arg(tableName_));
  tableName_ = name;
  cols_.clear();
  fields_.clear();
  for (const ColumnDef& d : defs) cols_.append(d.info());
  for (int i = 0; i < cols_.size(); ++i) fields_.emplace_back(this, i, cols_[i]);
  indices_ = cat.indices(name);
  identityCols_.clear();
  for (const IndexDef& i : indices_)
    if (i.primary)
      for (const QString& f : i.fields) identityCols_ << columnIndex(f);
  // One key column that cannot be found makes the whole key unusable. Rows are then identified by
  // the connection's row id expression, as in a table without a primary index.
  if (identityCols_.contains(-1)) identityCols_.clear();
  inUseFile_ = localTableFile(*conn_, name);
  if (!inUseFile_.isEmpty()) markTableInUse(inUseFile_, true);
  // The state must change before the steps below: first() refuses an inactive table, and on an
  // inactive one the close() in the handler would return at once and leave the file marked in use.
  state_ = State::Browse;
  try {
    applyOrder();
    if (filtered_ && !filterText_.isEmpty())
      filterSql_ = compileFilter(filterText_, cols_, filterOptions_, conn_->engine() == Engine::Firebird);
    if (master_) lastMasterValues_ = masterValues();
    rebuildKeys();
    listeners_.notify(DataEvent::Opened);
    first();
  } catch (...) {
    close();
    throw;
  }
}

// A pending edit is discarded here, not posted. Index choice, range, filter and master link
// survive, so the next open() applies them again; cols_ stays too, so fieldNames() still answers.
void Table::close() {
  if (!isActive()) return;
  state_ = State::Inactive;
  if (!inUseFile_.isEmpty()) markTableInUse(inUseFile_, false);
  inUseFile_.clear();
  keys_.clear();
  keyIndex_.clear();
  cache_.clear();
  currentKey_.clear();
  pos_ = -1;
  eof_ = bof_ = true;
  editBuf_.clear();
  fields_.clear();
  listeners_.notify(DataEvent::Closed);
}

// The current record is looked up by its key because its index may have shifted. If it is gone,
// the old index is kept within the list: index 9 in a list now of 8 rows becomes 7.
void Table::refresh() {
  requireBrowse();
  cache_.clear();
  rebuildKeys();
  int i = keyIndex_.value(keyString(currentKey_), -1);
  if (i >= 0)
    setPosition(i);
  else
    setPosition(qMin(pos_, int(keys_.size()) - 1));
}

void Table::requireActive() const {
  if (!isActive())
    throw DbError(DbErrorCode::State, QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void Table::requireBrowse() {
  requireActive();
  checkBrowseMode();
}

// When post() throws, the exception stops the calling operation and the edit remains pending,
// because post() changes the state only after a successful write.
void Table::checkBrowseMode() {
  if (state_ == State::Edit || state_ == State::Insert) post();
}

int Table::columnIndex(const QString& name) const {
  for (int i = 0; i < cols_.size(); ++i)
    if (cols_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QStringList Table::indexNames() const {
  QStringList out;
  for (const IndexDef& i : indices_) out << i.name;
  return out;
}

// On an open table the name is verified before anything changes; on a closed one applyOrder()
// verifies it at open. Index name and field list exclude each other, so setting one clears the
// other. The range is dropped because its values belong to the fields of the previous order.
void Table::setIndexName(const QString& name) {
  if (isActive() && !name.isEmpty()) {
    bool found = false;
    for (const IndexDef& i : indices_)
      if (i.name.compare(name, Qt::CaseInsensitive) == 0) found = true;
    if (!found) throw DbError(DbErrorCode::IndexNotFound, QStringLiteral("Index not found: %1").arg(name));
  }
  indexName_ = name;
  indexFieldNames_.clear();
  if (isActive()) {
    checkBrowseMode();
    rangeActive_ = false;
    applyOrder();
    refresh();
  }
}

void Table::setIndexFieldNames(const QString& fields) {
  indexFieldNames_ = fields;
  indexName_.clear();
  if (isActive()) {
    checkBrowseMode();
    rangeActive_ = false;
    applyOrder();
    refresh();
  }
}

// A field list wins over an index name, and with neither the primary index is used. If there is
// none, the order fields stay empty and orderBy() sorts by row id.
void Table::applyOrder() {
  orderFields_.clear();
  orderDesc_ = false;
  if (!indexFieldNames_.isEmpty()) {
    for (const QString& f : splitFields(indexFieldNames_)) {
      int c = columnIndex(f);
      if (c < 0) throw DbError(DbErrorCode::FieldNotFound, QStringLiteral("Field '%1' not found").arg(f));
      // The column's own spelling is stored because orderBy() looks names up case-sensitively when
      // it adds the identity columns.
      orderFields_ << cols_[c].name;
    }
    return;
  }
  const IndexDef* idx = nullptr;
  for (const IndexDef& i : indices_) {
    if (indexName_.isEmpty() ? i.primary : i.name.compare(indexName_, Qt::CaseInsensitive) == 0) {
      idx = &i;
      break;
    }
  }
  if (!idx && !indexName_.isEmpty())
    throw DbError(DbErrorCode::IndexNotFound, QStringLiteral("Index not found: %1").arg(indexName_));
  if (idx) {
    orderFields_ = idx->fields;
    orderDesc_ = idx->descending;
  }
}

QString Table::identityList() const {
  if (identityCols_.isEmpty()) return conn_->rowIdExpression();
  QStringList l;
  for (int c : identityCols_) l << quoteIdentifier(cols_[c].name);
  return l.join(QStringLiteral(", "));
}

// Values are appended to args, which may already hold some: post() has put its SET values there,
// and fetchWindow() collects many keys in one list. The returned text must therefore stand in the
// statement after the placeholders of those earlier values.
QString Table::identityWhere(const QVariantList& key, QVariantList& args) const {
  if (identityCols_.isEmpty()) {
    args << key.value(0);
    return conn_->rowIdExpression() + QStringLiteral(" = ?");
  }
  QStringList ands;
  for (int j = 0; j < identityCols_.size(); ++j) {
    ands << quoteIdentifier(cols_[identityCols_[j]].name) + QStringLiteral(" = ?");
    args << key.value(j);
  }
  return ands.join(QStringLiteral(" AND "));
}

QString Table::selectColumns() const {
  QStringList l;
  for (const ColumnInfo& c : cols_) l << quoteIdentifier(c.name);
  // The row id comes after the last column, at index cols_.size(), where keyOfRow() expects it.
  if (identityCols_.isEmpty()) l << conn_->rowIdExpression();
  return l.join(QStringLiteral(", "));
}

// Identity columns not already in the order follow as tie-breakers, so rows with equal order
// values keep a fixed sequence between queries. Order CITY descending with key ID gives CITY DESC,
// ID DESC.
QString Table::orderBy() const {
  QStringList l;
  const QString dir = orderDesc_ ? QStringLiteral(" DESC") : QString();
  for (const QString& f : orderFields_) l << quoteIdentifier(f) + dir;
  if (identityCols_.isEmpty()) {
    l << conn_->rowIdExpression();
  } else {
    for (int c : identityCols_)
      if (!orderFields_.contains(cols_[c].name)) l << quoteIdentifier(cols_[c].name) + dir;
  }
  return QStringLiteral(" ORDER BY ") + l.join(QStringLiteral(", "));
}

// Firebird types a bare "?" like the column it meets and refuses a longer search text; a wide
// cast lets such a value compare (and simply not match) as it does on the local engine.
QString Table::param(int col) const {
  if (conn_->engine() == Engine::Firebird && col >= 0 && isTextType(cols_[col].type) &&
      cols_[col].type != FieldType::Memo)
    return QStringLiteral("CAST(? AS VARCHAR(8000))");
  return QStringLiteral("?");
}

QVariant Table::normalizeSearch(int col, const QVariant& v) const {
  ColumnInfo loose = cols_[col];
  loose.size = 0;  // a search value is compared whole
  return Field::normalize(loose, v);
}

// (f1, f2, ...) >= (v1, v2, ...) in the order's direction, over as many fields as values are given.
QString Table::tupleCompare(const QStringList& fields, const QVariantList& values, bool greater,
                            QVariantList& args) const {
  // The comparison is spelled out as alternatives. Fields A, B with values 1, 2 and greater set
  // give (A > 1) OR (A = 1 AND B >= 2), with arguments 1, 1, 2; only the last field admits
  // equality. With fewer values than fields the rest is ignored, so the single value 1 gives A >=
  // 1. No values give an empty text, meaning no limit.
  const int k = qMin(fields.size(), values.size());
  if (k == 0) return {};
  QStringList ors;
  for (int i = 0; i < k; ++i) {
    QStringList ands;
    for (int j = 0; j < i; ++j) {
      ands << quoteIdentifier(fields[j]) + QStringLiteral(" = ") + param(columnIndex(fields[j]));
      args << normalizeSearch(columnIndex(fields[j]), values[j]);
    }
    const bool last = i == k - 1;
    QString op = greater ? (last ? QStringLiteral(">=") : QStringLiteral(">"))
                         : (last ? QStringLiteral("<=") : QStringLiteral("<"));
    ands << quoteIdentifier(fields[i]) + u' ' + op + u' ' + param(columnIndex(fields[i]));
    args << normalizeSearch(columnIndex(fields[i]), values[i]);
    ors << u'(' + ands.join(QStringLiteral(" AND ")) + u')';
  }
  return u'(' + ors.join(QStringLiteral(" OR ")) + u')';
}

QVariantList Table::masterValues() const {
  QVariantList out;
  if (!master_ || !master_->isActive()) return out;
  for (const QString& f : masterFields_) out << master_->fieldByName(f).value();
  return out;
}

Table::Where Table::baseWhere() const {
  Where w;
  // In a descending order the start is the larger value, so the two directions swap: start 10 and
  // end 5 give F <= 10 and F >= 5. An empty start or end leaves its side open.
  if (rangeActive_) {
    QVariantList a;
    QString lo = tupleCompare(orderFields_, rangeStart_, !orderDesc_, a);
    if (!lo.isEmpty()) w.add(lo, a);
    a.clear();
    QString hi = tupleCompare(orderFields_, rangeEnd_, orderDesc_, a);
    if (!hi.isEmpty()) w.add(hi, a);
  }
  if (master_) {
    // Without detail fields the link uses the leading fields of the current order, so choosing
    // another index also changes what is linked.
    const QStringList detail = detailFields_.isEmpty() ? orderFields_ : detailFields_;
    const QVariantList values = masterValues();
    // A closed master, or more master values than detail fields, yields no rows instead of the
    // unlinked table.
    if (!master_->isActive() || detail.size() < values.size()) {
      w.add(QStringLiteral("1 = 0"));
    } else {
      for (int i = 0; i < values.size(); ++i) {
        // A null master value matches nothing, not even details whose own field is null.
        if (values[i].isNull() || !values[i].isValid()) {
          w.add(QStringLiteral("1 = 0"));
          continue;
        }
        w.add(quoteIdentifier(detail[i]) + QStringLiteral(" = ") + param(columnIndex(detail[i])),
              {normalizeSearch(columnIndex(detail[i]), values[i])});
      }
    }
  }
  if (filtered_ && !filterSql_.sql.isEmpty()) w.add(filterSql_.sql, filterSql_.args);
  return w;
}

QVariantList Table::keyOfRow(const QVariantList& row) const {
  if (identityCols_.isEmpty()) return {row.value(cols_.size())};
  QVariantList k;
  for (int c : identityCols_) k << row.value(c);
  return k;
}

// This text is the lookup key of both cache_ and keyIndex_, so one identity must always give the
// same text. Each part ends with a separator, which keeps ("a", "bc") apart from ("ab", "c"), and
// null has its own mark, which keeps it apart from empty text. Binary values are written as hex.
QString Table::keyString(const QVariantList& key) {
  QString s;
  for (const QVariant& v : key) {
    if (!v.isValid() || v.isNull())
      s += QStringLiteral("\x01");
    else if (v.typeId() == QMetaType::QByteArray)
      s += QString::fromLatin1(v.toByteArray().toHex());
    else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QTime)
      s += v.toString();
    else
      s += v.toString();
    s += u'\x1f';
  }
  return s;
}

// Replaces the key list but leaves pos_ and currentKey_ alone, so the caller must reposition
// afterwards.
void Table::rebuildKeys() {
  Where w = baseWhere();
  keys_.clear();
  keyIndex_.clear();
  const bool callback = filtered_ && onFilter_;
  const QString from = QStringLiteral(" FROM ") + quoteIdentifier(tableName_) + w.text() + orderBy();
  // The callback may read any field, so whole rows are selected here, while the other branch needs
  // only identities. The rows that pass also fill the cache up to its limit, which saves fetching
  // them again.
  if (callback) {
    ResultSet r = conn_->selectPositional(QStringLiteral("SELECT ") + selectColumns() + from, w.args);
    for (const QVariantList& row : r.rows) {
      // While this pointer is set, fieldValue() answers from the row under test. It is reset on
      // both the normal and the exception path, because the row dies with the result set.
      filterRow_ = &row;
      bool keep = false;
      try {
        keep = onFilter_(*this);
      } catch (...) {
        filterRow_ = nullptr;
        throw;
      }
      filterRow_ = nullptr;
      if (!keep) continue;
      QVariantList k = keyOfRow(row);
      const QString ks = keyString(k);
      keyIndex_.insert(ks, int(keys_.size()));
      keys_.append(k);
      if (cache_.size() < kCacheLimit) cache_.insert(ks, row);
    }
  } else {
    ResultSet r = conn_->selectPositional(QStringLiteral("SELECT ") + identityList() + from, w.args);
    for (const QVariantList& row : r.rows) {
      keyIndex_.insert(keyString(row), int(keys_.size()));
      keys_.append(row);
    }
  }
  keysStale_ = false;
  if (isActive()) listeners_.notify(DataEvent::DataChanged);
}

// A posted record may have moved in the order or dropped out of the filter. It is found again by
// key; otherwise the old index is kept within the list. After an insert into an empty table pos_
// is still -1 and is raised to 0 if any row is listed.
void Table::ensureKeys() {
  if (!keysStale_) return;
  rebuildKeys();
  int i = keyIndex_.value(keyString(currentKey_), -1);
  pos_ = i >= 0 ? i : qMin(qMax(pos_, 0), int(keys_.size()) - 1);
  if (pos_ >= 0) currentKey_ = keys_[pos_];
}

// fetchWindow() may remove keys and shift pos_, so the caller cannot assume it stands at the index
// it asked for. The end flags are touched only for an empty list; otherwise callers set them after
// this call.
void Table::setPosition(int pos) {
  if (keys_.isEmpty()) {
    pos_ = -1;
    currentKey_.clear();
    eof_ = bof_ = true;
  } else {
    pos_ = qBound(0, pos, int(keys_.size()) - 1);
    currentKey_ = keys_[pos_];
    fetchWindow(pos_);
  }
  notifyDetails();
}

// Loads the missing rows of the window in one statement, and repeats until the current row is
// cached or no key is left.
void Table::fetchWindow(int pos) {
  // Rows other sessions deleted drop out of the key list as they are met.
  while (pos_ >= 0 && !cache_.contains(keyString(keys_[pos_]))) {
    // The whole cache is dropped instead of single rows; the window fetched next restores what the
    // position needs.
    if (cache_.size() > kCacheLimit) cache_.clear();
    const int from = qMax(0, pos - kWindowBefore);
    const int to = qMin(int(keys_.size()), pos + kWindowAfter);
    QStringList conds;
    QVariantList args;
    QList<int> wanted;
    for (int i = from; i < to; ++i) {
      if (cache_.contains(keyString(keys_[i]))) continue;
      wanted << i;
      conds << u'(' + identityWhere(keys_[i], args) + u')';
    }
    const QString where = conds.join(QStringLiteral(" OR "));
    ResultSet r = conn_->selectPositional(QStringLiteral("SELECT ") + selectColumns() + QStringLiteral(" FROM ") +
                                              quoteIdentifier(tableName_) + QStringLiteral(" WHERE ") + where,
                                          args);
    for (const QVariantList& row : r.rows) cache_.insert(keyString(keyOfRow(row)), row);
    // A wanted key that brought no row no longer exists in the table. Removing from the back keeps
    // the smaller indexes valid, and each removal before pos lowers it by one. With pos 50 and
    // indexes 45 and 50 gone, pos becomes 49, where the former row 51 now stands.
    QList<int> gone;
    for (int i : wanted)
      if (!cache_.contains(keyString(keys_[i]))) gone << i;
    if (gone.isEmpty()) break;
    for (int k = int(gone.size()) - 1; k >= 0; --k) {
      keys_.removeAt(gone[k]);
      if (gone[k] < pos) --pos;
    }
    keyIndex_.clear();
    for (int i = 0; i < keys_.size(); ++i) keyIndex_.insert(keyString(keys_[i]), i);
    if (keys_.isEmpty()) {
      pos_ = -1;
      currentKey_.clear();
      eof_ = bof_ = true;
      return;
    }
    pos = qBound(0, pos, int(keys_.size()) - 1);
    pos_ = pos;
    currentKey_ = keys_[pos_];
  }
}

// The pointer leads into cache_ and is valid only until the cache changes, which is why edit()
// copies the values at once. It is null without a current record or when its row no longer exists.
const QVariantList* Table::currentRow() const {
  if (currentKey_.isEmpty()) return nullptr;
  auto it = cache_.constFind(keyString(currentKey_));
  if (it != cache_.constEnd()) return &it.value();
  // After a post the key list may be stale; fetch the one row by its key.
  auto* self = const_cast<Table*>(this);
  QVariantList args;
  const QString where = identityWhere(currentKey_, args);
  ResultSet r = self->conn_->selectPositional(QStringLiteral("SELECT ") + selectColumns() + QStringLiteral(" FROM ") +
                                                  quoteIdentifier(tableName_) + QStringLiteral(" WHERE ") + where,
                                              args);
  if (r.rows.isEmpty()) return nullptr;
  auto ins = cache_.insert(keyString(currentKey_), r.rows.first());
  return &ins.value();
}

void Table::first() {
  requireBrowse();
  ensureKeys();
  setPosition(0);
  bof_ = true;
  eof_ = keys_.isEmpty();
}

void Table::last() {
  requireBrowse();
  ensureKeys();
  setPosition(int(keys_.size()) - 1);
  eof_ = true;
  bof_ = keys_.isEmpty();
}

void Table::next() {
  requireBrowse();
  ensureKeys();
  if (pos_ >= 0 && pos_ + 1 < keys_.size()) {
    // The key is copied because setPosition() replaces currentKey_. With keys A, B and the cursor
    // on A, a missing B is removed and the position falls back to A; the unchanged key shows that
    // the end was reached.
    const QVariantList was = currentKey_;
    setPosition(pos_ + 1);
    // Rows deleted elsewhere may leave nothing after the current record.
    bof_ = false;
    eof_ = currentKey_ == was;
  } else {
    eof_ = true;
  }
}

void Table::prior() {
  requireBrowse();
  ensureKeys();
  if (pos_ > 0) {
    // With A, B, C and the cursor on C, a missing B leaves A, C and index 1 is C again, so the
    // loop steps once more to A. If nothing is left before the record, the key stays the same and
    // bof_ is set.
    const QVariantList was = currentKey_;
    setPosition(pos_ - 1);
    // A deleted row before this one shifts the current record into its place: step again.
    while (currentKey_ == was && pos_ > 0) setPosition(pos_ - 1);
    eof_ = false;
    bof_ = currentKey_ == was;
  } else {
    bof_ = true;
  }
}

void Table::moveBy(int n) {
  for (; n > 0 && !eof_; --n) next();
  for (; n < 0 && !bof_; ++n) prior();
}

bool Table::isEmpty() {
  requireActive();
  ensureKeys();
  return keys_.isEmpty();
}

// Counts the key list, so rows other sessions added appear only after it is read again, and rows
// they deleted count until a fetch meets them.
int Table::recordCount() {
  requireActive();
  ensureKeys();
  return int(keys_.size());
}

int Table::recNo() {
  requireActive();
  ensureKeys();
  return pos_ + 1;
}

// A bookmark is the record's identity, not its index, so it survives a new order or a rebuilt
// list. It no longer finds the record once a post changes the key columns.
Table::Bookmark Table::bookmark() {
  requireActive();
  return currentKey_;
}

bool Table::bookmarkValid(const Bookmark& b) {
  requireActive();
  ensureKeys();
  return !b.isEmpty() && keyIndex_.contains(keyString(b));
}

void Table::gotoBookmark(const Bookmark& b) {
  requireBrowse();
  ensureKeys();
  int i = keyIndex_.value(keyString(b), -1);
  if (i < 0) throw DbError(DbErrorCode::Other, QStringLiteral("Record not found"));
  setPosition(i);
  bof_ = eof_ = false;
}

// Expects rows selected with identityList(), since each row is used as a key. Hits can be missing
// from the list when they were added later or when the callback filter, unknown to the SQL,
// rejected them; those are passed over.
bool Table::gotoFirstInKeyset(const ResultSet& r) {
  for (const QVariantList& row : r.rows) {
    int i = keyIndex_.value(keyString(row), -1);
    if (i >= 0) {
      setPosition(i);
      bof_ = eof_ = false;
      return true;
    }
  }
  return false;
}

// Values apply to the leading fields of the order, so fewer values search by a prefix of the
// index. Hits come in table order, and the first one in the key list wins.
bool Table::findKey(const QVariantList& values) {
  requireBrowse();
  ensureKeys();
  if (values.size() > orderFields_.size())
    throw DbError(DbErrorCode::Other, QStringLiteral("Too many key values for the current index"));
  Where w = baseWhere();
  for (int i = 0; i < values.size(); ++i) {
    if (values[i].isNull() || !values[i].isValid())
      w.add(quoteIdentifier(orderFields_[i]) + QStringLiteral(" IS NULL"));
    else
      w.add(quoteIdentifier(orderFields_[i]) + QStringLiteral(" = ") + param(columnIndex(orderFields_[i])),
            {normalizeSearch(columnIndex(orderFields_[i]), values[i])});
  }
  const QString sql = conn_->selectFirst(kSearchBatch, identityList(),
                                         QStringLiteral("FROM ") + quoteIdentifier(tableName_) + w.text() + orderBy());
  ResultSet r = conn_->selectPositional(sql, w.args);
  if (r.rows.isEmpty()) return false;
  if (gotoFirstInKeyset(r)) return true;
  rebuildKeys();  // rows added since the key list was read
  return gotoFirstInKeyset(r);
}

// Finds the first row at or after the values in the order's direction. With keys 10, 20, 30, the
// value 15 leads to 20, while 35 has no hit and ends on 30 through last().
void Table::findNearest(const QVariantList& values) {
  requireBrowse();
  ensureKeys();
  Where w = baseWhere();
  QVariantList a;
  QString cond = tupleCompare(orderFields_, values, !orderDesc_, a);
  if (!cond.isEmpty()) w.add(cond, a);
  const QString sql = conn_->selectFirst(kSearchBatch, identityList(),
                                         QStringLiteral("FROM ") + quoteIdentifier(tableName_) + w.text() + orderBy());
  ResultSet r = conn_->selectPositional(sql, w.args);
  if (gotoFirstInKeyset(r)) return;
  if (!r.rows.isEmpty()) {
    rebuildKeys();
    if (gotoFirstInKeyset(r)) return;
  }
  last();
}

// Unlike findKey(), this takes any columns, whatever the current order; the order only decides
// which of several matches comes first.
bool Table::locate(const QString& fields, const QVariantList& values, LocateOptions options) {
  requireBrowse();
  ensureKeys();
  const QStringList names = splitFields(fields);
  if (names.size() != values.size())
    throw DbError(DbErrorCode::Other, QStringLiteral("Locate needs one value per field"));
  Where w = baseWhere();
  for (int i = 0; i < names.size(); ++i) {
    const int c = columnIndex(names[i]);
    if (c < 0) throw DbError(DbErrorCode::FieldNotFound, QStringLiteral("Field '%1' not found").arg(names[i]));
    QString col = quoteIdentifier(cols_[c].name);
    const QVariant& v = values[i];
    if (v.isNull() || !v.isValid()) {
      w.add(col + QStringLiteral(" IS NULL"));
      continue;
    }
    if (isTextType(cols_[c].type)) {
      const QString text = v.toString();
      const QString lhs = options.caseInsensitive ? QStringLiteral("UPPER(") + col + u')' : col;
      const QString p = options.caseInsensitive ? QStringLiteral("UPPER(") + param(c) + u')' : param(c);
      // A partial search for "Sm" becomes LIKE 'Sm%'. The text is escaped so that wildcards in it
      // match literally. Without case sensitivity both sides go through the engine's UPPER, so
      // they are folded alike. Columns that are not text ignore both options.
      if (options.partialKey)
        w.add(lhs + QStringLiteral(" LIKE ") + p + QStringLiteral(" ESCAPE '\\'"), {escapeLike(text) + u'%'});
      else
        w.add(lhs + QStringLiteral(" = ") + p, {normalizeSearch(c, text)});
    } else {
      w.add(col + QStringLiteral(" = ?"), {normalizeSearch(c, v)});
    }
  }
  const QString sql = conn_->selectFirst(kSearchBatch, identityList(),
                                         QStringLiteral("FROM ") + quoteIdentifier(tableName_) + w.text() + orderBy());
  ResultSet r = conn_->selectPositional(sql, w.args);
  if (r.rows.isEmpty()) return false;
  if (gotoFirstInKeyset(r)) return true;
  rebuildKeys();
  return gotoFirstInKeyset(r);
}

// Both bounds are inclusive and may cover fewer fields than the order: start 5 and end 5 select
// every row whose first order field is 5. The counts are checked first, so a refused range leaves
// the previous one in force.
void Table::setRange(const QVariantList& start, const QVariantList& end) {
  requireBrowse();
  if (start.size() > orderFields_.size() || end.size() > orderFields_.size())
    throw DbError(DbErrorCode::Other, QStringLiteral("Too many key values for the current index"));
  rangeStart_ = start;
  rangeEnd_ = end;
  rangeActive_ = true;
  rebuildKeys();
  first();
}

void Table::cancelRange() {
  if (!rangeActive_) return;
  rangeActive_ = false;
  // The current record is kept if it is still listed, whereas setRange() moves to the first one.
  if (isActive()) refresh();
}

// On a closed or unfiltered table only the text is stored; open() or setFiltered() compiles it
// later.
void Table::setFilter(const QString& text) {
  filterText_ = text;
  if (isActive() && filtered_) {
    checkBrowseMode();
    filterSql_ = text.isEmpty() ? SqlCondition()
                                : compileFilter(text, cols_, filterOptions_, conn_->engine() == Engine::Firebird);
    rebuildKeys();
    first();
  }
}

void Table::setFiltered(bool on) {
  if (filtered_ == on) return;
  filtered_ = on;
  if (isActive()) {
    checkBrowseMode();
    filterSql_ = (on && !filterText_.isEmpty())
                     ? compileFilter(filterText_, cols_, filterOptions_, conn_->engine() == Engine::Firebird)
                     : SqlCondition();
    rebuildKeys();
    first();
  }
}

void Table::setFilterOptions(FilterOptions o) {
  filterOptions_ = o;
  if (isActive() && filtered_) setFilter(filterText_);
}

// The callback is called once per row inside rebuildKeys() and should only read fields, because
// the key list is half built at that moment.
void Table::setOnFilterRecord(RecordFilter f) {
  onFilter_ = std::move(f);
  if (isActive() && filtered_) {
    checkBrowseMode();
    rebuildKeys();
    first();
  }
}

// Starts with one null per column and no database access beyond posting an earlier edit. Linked
// fields are then filled from the master, so the new record belongs to the master's current row.
void Table::append() {
  requireBrowse();
  editBuf_ = QVariantList(cols_.size());
  editOrig_.clear();
  state_ = State::Insert;
  listeners_.notify(DataEvent::StateChanged);
  if (master_ && master_->isActive()) {
    const QStringList detail = detailFields_.isEmpty() ? orderFields_ : detailFields_;
    const QVariantList values = masterValues();
    for (int i = 0; i < values.size() && i < detail.size(); ++i) {
      int c = columnIndex(detail[i]);
      if (c >= 0) editBuf_[c] = Field::normalize(cols_[c], values[i]);
    }
  }
}

void Table::edit() {
  requireActive();
  if (state_ == State::Edit || state_ == State::Insert) return;
  ensureKeys();
  const QVariantList* row = currentRow();
  // With no record to edit, as in an empty table, editing becomes inserting.
  if (!row) {
    append();
    return;
  }
  // The cut drops the row id that selectColumns() may have added. The second copy lets post() tell
  // which columns changed.
  editBuf_ = row->mid(0, cols_.size());
  editOrig_ = editBuf_;
  state_ = State::Edit;
  listeners_.notify(DataEvent::StateChanged);
}

void Table::cancel() {
  if (state_ != State::Edit && state_ != State::Insert) return;
  state_ = State::Browse;
  editBuf_.clear();
  editOrig_.clear();
  listeners_.notify(DataEvent::StateChanged);
}

// Any failure throws before the state and buffers are reset, so the user's input is kept and can
// be corrected or cancelled.
void Table::post() {
  if (state_ != State::Edit && state_ != State::Insert) return;
  QVariantList newKey;
  if (state_ == State::Insert) {
    QStringList names, marks;
    QVariantList args;
    for (int i = 0; i < cols_.size(); ++i) {
      // Null columns are left out of the statement, which lets the engine apply column defaults
      // and generated keys.
      if (editBuf_[i].isNull() || !editBuf_[i].isValid()) continue;
      names << quoteIdentifier(cols_[i].name);
      marks << QStringLiteral("?");
      args << editBuf_[i];
    }
    QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(tableName_))
                                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(quoteIdentifier(tableName_), names.join(QStringLiteral(", ")),
                                             marks.join(QStringLiteral(", ")));
    // The engine may have assigned the key itself, so the statement returns it; without it the new
    // record could not be found again.
    sql += QStringLiteral(" RETURNING ") + identityList();
    ResultSet r = conn_->selectPositional(sql, args);
    newKey = r.rows.value(0);
  } else {
    QStringList sets;
    QVariantList args;
    for (int i = 0; i < cols_.size(); ++i) {
      const QVariant& a = editBuf_[i];
      const QVariant& b = editOrig_.value(i);
      // Only changed columns are written, so a value another session stored in a different column
      // is not overwritten. Null equals only null here.
      const bool same = (a.isNull() && b.isNull()) || (!a.isNull() && !b.isNull() && a == b);
      if (same) continue;
      sets << quoteIdentifier(cols_[i].name) + QStringLiteral(" = ?");
      args << a;
    }
    newKey = currentKey_;
    if (!sets.isEmpty()) {
      // The row is found by its old key, while newKey takes the edited values. Changing ID from 5
      // to 7 updates the row where ID is 5 and then makes 7 the current key.
      const QString where = identityWhere(currentKey_, args);
      int n = conn_->execPositional(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                        .arg(quoteIdentifier(tableName_), sets.join(QStringLiteral(", ")), where),
                                    args);
      if (n == 0)
        throw DbError(DbErrorCode::RecordLocked,
                      QStringLiteral("Couldn't perform the edit because another user changed the record."));
      if (!identityCols_.isEmpty()) {
        newKey.clear();
        for (int c : identityCols_) newKey << editBuf_[c];
      }
    }
  }
  // Both the old and new key leave the cache, so the next read takes the row as the engine stored
  // it.
  cache_.remove(keyString(currentKey_));
  cache_.remove(keyString(newKey));
  state_ = State::Browse;
  editBuf_.clear();
  editOrig_.clear();
  currentKey_ = newKey;
  // The list is not read again now; the next navigation does it through ensureKeys(). Until then
  // currentRow() fetches the record by its key.
  keysStale_ = true;
  bof_ = eof_ = false;
  listeners_.notify(DataEvent::StateChanged);
  listeners_.notify(DataEvent::DataChanged);
  notifyDetails();
}

// A record being inserted is not in the table yet, so dropping the buffer is enough. Changes
// pending on an existing record are discarded before it is deleted.
void Table::deleteRecord() {
  requireActive();
  if (state_ == State::Insert) {
    cancel();
    return;
  }
  cancel();
  ensureKeys();
  if (currentKey_.isEmpty())
    throw DbError(DbErrorCode::State, QStringLiteral("Cannot perform this operation on an empty dataset"));
  QVariantList args;
  const QString where = identityWhere(currentKey_, args);
  conn_->execPositional(QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoteIdentifier(tableName_), where), args);
  cache_.remove(keyString(currentKey_));
  // The key is taken out of the list without a new query, and the following record moves into its
  // index. Deleting index 4 of five rows leaves the cursor on index 3 with eof_ set; deleting
  // index 1 shows the former index 2.
  const int at = pos_;
  keys_.removeAt(at);
  keyIndex_.clear();
  for (int i = 0; i < keys_.size(); ++i) keyIndex_.insert(keyString(keys_[i]), i);
  listeners_.notify(DataEvent::DataChanged);
  setPosition(qMin(at, int(keys_.size()) - 1));
  eof_ = keys_.isEmpty() || at >= keys_.size();
  bof_ = keys_.isEmpty();
}

void Table::appendRecord(const QVariantList& values) {
  // This stands outside the try block because it may post an earlier edit: if that fails, the
  // earlier edit must not be cancelled.
  append();
  try {
    for (int i = 0; i < values.size() && i < int(fields_.size()); ++i) fields_[size_t(i)].setValue(values[i]);
    post();
  } catch (...) {
    cancel();
    throw;
  }
}

// Deletes every row of the table, including those hidden by the range, filter or master link.
void Table::emptyTable() {
  requireBrowse();
  conn_->execPositional(QStringLiteral("DELETE FROM %1").arg(quoteIdentifier(tableName_)), {});
  cache_.clear();
  rebuildKeys();
  first();
}

// A null master removes the link. The master values are stored before the list is rebuilt, so
// masterChanged() can later tell whether they differ.
void Table::setMasterSource(Table* master, const QString& masterFields, const QString& detailFields) {
  if (master_) master_->details_.removeAll(this);
  master_ = master;
  masterFields_ = splitFields(masterFields);
  detailFields_ = splitFields(detailFields);
  if (master_) master_->details_.append(this);
  if (isActive()) {
    checkBrowseMode();
    lastMasterValues_ = masterValues();
    rebuildKeys();
    first();
  }
}

// Details are moved before this table's own listeners hear of the scroll, so a listener already
// sees the matching detail rows.
void Table::notifyDetails() {
  for (Table* d : details_) d->masterChanged();
  listeners_.notify(DataEvent::Scrolled);
}

// A detail that is being edited is left alone, and the stored values stay old so that a later call
// still notices the change. Equal values skip the query. first() passes the move on to this
// table's own details.
void Table::masterChanged() {
  if (!isActive() || state_ != State::Browse) return;
  QVariantList v = masterValues();
  if (v == lastMasterValues_) return;
  lastMasterValues_ = v;
  rebuildKeys();
  first();
}

Field& Table::field(int i) {
  requireActive();
  if (i < 0 || i >= int(fields_.size()))
    throw DbError(DbErrorCode::FieldNotFound, QStringLiteral("Field index out of range"));
  return fields_[size_t(i)];
}

Field* Table::findField(const QString& name) {
  for (Field& f : fields_)
    if (f.fieldName().compare(name, Qt::CaseInsensitive) == 0) return &f;
  return nullptr;
}

Field& Table::fieldByName(const QString& name) {
  requireActive();
  Field* f = findField(name);
  if (!f) throw DbError(DbErrorCode::FieldNotFound, QStringLiteral("Field '%1' not found").arg(name));
  return *f;
}

QStringList Table::fieldNames() const {
  QStringList out;
  for (const ColumnInfo& c : cols_) out << c.name;
  return out;
}

// The row under test by a callback filter comes first, then the edit buffer, then the stored row;
// without any of them the value is invalid.
QVariant Table::fieldValue(int index) const {
  if (filterRow_) return filterRow_->value(index);
  if (state_ == State::Edit || state_ == State::Insert) return editBuf_.value(index);
  const QVariantList* row = currentRow();
  return row ? row->value(index) : QVariant();
}

// The value reaches only the edit buffer; the table is written by post(). The index must be that
// of an existing column.
void Table::setFieldValue(int index, const QVariant& value) {
  if (state_ != State::Edit && state_ != State::Insert)
    throw DbError(DbErrorCode::State, QStringLiteral("Dataset not in edit or insert mode"));
  editBuf_[index] = value;
}

}  // namespace vd
