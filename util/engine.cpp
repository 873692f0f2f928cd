/*
 * Brings a Firebird database up to a schema given as definition structures. runFirebirdUpdate
 * drives a SchemaEngine through generators, domains, table blocks, triggers and a validation pass,
 * in that order, since later stages use what earlier ones made. The stages ask the catalogue what
 * exists and issue statements for the difference, so the work can be run again on the same
 * database. The engine's statements pass through SchemaEngine::exec, which logs them and turns
 * failures into UpdateError, and the driver puts that into its result. Firebird completes most
 * definition changes at commit, hence the checkpoints between defining something and using it.
 */
#include "util/engine.h"

#include <QRegularExpression>
#include <QSet>
#include <exception>

namespace vd::util {

using namespace vd::schema;

namespace {

// A null pointer becomes an empty string, so optional texts of the definitions can be passed
// straight in.
QString u(const char* s) {
  return QString::fromUtf8(s ? s : "");
}

QString joined(const std::vector<const char*>& cols) {
  QStringList l;
  for (const char* c : cols) l << checkedIdentifier(u(c));
  return l.join(QLatin1Char(','));
}

// Upper case, for comparison with the segment lists of the catalogue. Lists are compared item by
// item, so the order of the columns counts as well as their names.
QStringList asList(const std::vector<const char*>& cols) {
  QStringList l;
  for (const char* c : cols) l << u(c).toUpper();
  return l;
}

// The view of the engine that repair steps and builder hooks get. Questions go to the catalogue,
// while exec() goes through SchemaEngine::exec, so a step's statements are logged and fail in the
// same way as the engine's own.
class EngineContext : public RepairContext {
 public:
  explicit EngineContext(SchemaEngine& e) : e_(e) {}
  bool tableExists(const QString& t) override { return e_.catalog().tableExists(t); }
  bool columnExists(const QString& t, const QString& c) override { return e_.catalog().columnExists(t, c); }
  bool indexExists(const QString& n) override { return e_.catalog().indexExists(n); }
  bool triggerExists(const QString& n) override { return e_.catalog().triggerExists(n); }
  bool generatorExists(const QString& n) override { return e_.catalog().generatorExists(n); }
  int fieldLength(const QString& t, const QString& c) override { return e_.catalog().fieldLength(t, c); }
  QString storedType(const QString& t, const QString& c) override { return e_.catalog().columnType(t, c).type; }
  qint64 rowCount(const QString& t) override { return e_.catalog().rowCount(t); }
  bool hasRows(const QString& t) override { return e_.catalog().hasRows(t); }
  void exec(const QString& sql, const QVariantList& params) override { e_.exec(sql, params); }
  QList<QVariantList> query(const QString& sql, const QVariantList& params) override {
    return queryRows(e_.db(), sql, params);
  }
  void dropConstraints(const QString& name) override {
    // Finds the index of that name and the foreign keys that refer to it, as RDB$FOREIGN_KEY holds
    // the name of the index a foreign key points to. Each constraint is dropped under its index
    // name, so the two names must be equal. The names are trimmed because system columns may come
    // back padded with spaces.
    const auto rows = queryRows(
        e_.db(),
        QStringLiteral("SELECT RDB$INDEX_NAME, RDB$RELATION_NAME FROM RDB$INDICES WHERE RDB$FOREIGN_KEY = ? OR "
                       "RDB$INDEX_NAME = ? ORDER BY RDB$INDEX_NAME"),
        {name, name});
    for (const auto& r : rows)
      e_.exec(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2;")
                  .arg(checkedIdentifier(r.value(1).toString().trimmed()),
                       checkedIdentifier(r.value(0).toString().trimmed())));
  }
  bool dropTableIfEmpty(const QString& t) override {
    // A missing table and a table with rows both give false; true means that the table was dropped
    // by this call.
    if (!e_.catalog().tableExists(t) || e_.catalog().hasRows(t)) return false;
    e_.exec(QStringLiteral("DROP TABLE ") + checkedIdentifier(t.toUpper()));
    return true;
  }
  void reopen() override { e_.reopen(); }
  void checkpoint() override { e_.checkpoint(); }
  // A step's own transaction joins the block's when one is open.
  void begin() override {
    // Inside runTable the block's transaction is open, so own_ stays false and the step's commit()
    // and rollback() do nothing: the outcome is left to the block. With no transaction open, as
    // can be the case in a builder's after hook, begin() starts a real one and the other two end
    // it.
    own_ = !e_.db().inTransaction();
    if (own_) e_.db().startTransaction();
  }
  void commit() override {
    if (own_) e_.db().commit();
    own_ = false;
  }
  void rollback() override {
    if (own_) e_.db().rollback();
    own_ = false;
  }
  bool mixFiscal() const override { return e_.options().mixFiscal; }
  void announce(const QString& text) override {
    e_.progress().step();
    e_.progress().chama(text);
  }

 private:
  SchemaEngine& e_;
  bool own_ = false;
};

bool startsWithBlob(const QString& type) {
  // Just the first four letters count, so "BLOB SUB_TYPE 1" is a blob type too.
  return type.trimmed().left(4).compare(QLatin1String("BLOB"), Qt::CaseInsensitive) == 0;
}

}  // namespace

SchemaEngine::SchemaEngine(Connection& db, Progress& progress, EngineOptions options)
    : db_(db), progress_(progress), options_(std::move(options)), catalog_(db) {}

void SchemaEngine::note(const QString& text) {
  if (options_.memo) options_.memo(text);
}

void SchemaEngine::exec(const QString& sql, const QVariantList& params) {
  // Logged before it runs, so the log also holds the statement that failed.
  if (options_.statementLog) options_.statementLog(sql);
  try {
    // An UpdateError passes unchanged, so that it keeps the statement it already carries. A
    // DbError is wrapped with its code, and any other standard exception with its text alone; the
    // order of the catch clauses matters for this.
    db_.execPositional(sql, params);
  } catch (const UpdateError&) {
    throw;
  } catch (const DbError& e) {
    throw UpdateError(e.message(), sql, e.code());
  } catch (const std::exception& e) {
    throw UpdateError(QString::fromUtf8(e.what()), sql);
  }
}

void SchemaEngine::checkpoint() {
  // Makes the work so far permanent and goes on in a new transaction; a later rollback reaches
  // back no further than this point. Outside a transaction it does nothing, so it can be called
  // without asking first. If the commit fails, no new transaction is started.
  if (!db_.inTransaction()) return;
  try {
    db_.commit();
  } catch (const DbError& e) {
    throw UpdateError(e.message(), {}, e.code());
  } catch (const std::exception& e) {
    throw UpdateError(QString::fromUtf8(e.what()));
  }
  db_.startTransaction();
}

void SchemaEngine::reopen() {
  // The connection stays open: this is a commit followed by a new transaction, and nothing at all
  // when none is open.
  checkpoint();
}

void SchemaEngine::commit(Transaction& tx, const QString& what) {
  try {
    // Firebird carries out much of a definition change at commit, so an error in a statement may
    // first show here. The text in what is stored in the error to tell which work was refused.
    tx.commit();
  } catch (const DbError& e) {
    throw UpdateError(e.message(), what, e.code());
  } catch (const std::exception& e) {
    throw UpdateError(QString::fromUtf8(e.what()), what);
  }
}

// ---------------------------------------------------------------- generators and domains

void SchemaEngine::createGenerators() {
  Transaction all(db_);
  static const char* const names[] = {"GN_LOGOPERACAO", "GN_SELFPRECOS", "GN_TRANSACAO", "GN_TERMINAIS",
                                      "GN_TABELASRECENVREPLICADOR"};
  for (const char* n : names) {
    const QString name = u(n);
    progress_.step();
    progress_.chama(QStringLiteral("Generator ") + name);
    // A generator that exists keeps its value; the adjustment below is for one that was created in
    // this run.
    if (catalog_.generatorExists(name)) continue;
    exec(QStringLiteral("CREATE GENERATOR \"%1\"").arg(name));
    // The stock movements numbered before the generator existed keep their rows: the generator goes on
    // after the highest number, so that new movements never clash with them.
    if (name == QLatin1String("GN_TRANSACAO") &&
        catalog_.columnExists(QStringLiteral("TRANSACAO"), QStringLiteral("TRA_NUMERO"))) {
      // MAX over an empty table gives a single NULL row, which toLongLong() turns into 0, and the
      // generator is then left at its start.
      const qint64 highest =
          queryRows(db_, QStringLiteral("SELECT MAX(TRA_NUMERO) FROM TRANSACAO")).value(0).value(0).toLongLong();
      if (highest > 0) {
        checkpoint();  // the generator must exist before it is set
        // GEN_ID(..., 1) adds before it returns: with a highest number of 4812 the generator is
        // set to 4812 and the next movement gets 4813.
        exec(QStringLiteral("SET GENERATOR \"%1\" TO %2").arg(name).arg(highest));
      }
    }
  }
  commit(all, QStringLiteral("CREATE GENERATOR"));
}

void SchemaEngine::createDomains() {
  Transaction all(db_);
  static const std::pair<const char*, const char*> domains[] = {
      {"BOLEANO", "CREATE DOMAIN BOLEANO AS CHAR(5) CHARACTER SET WIN1252 CHECK (value = 'True' OR Value = 'False') "},
      {"VALOR", "CREATE DOMAIN VALOR AS DOUBLE PRECISION"},
      {"HORA", "CREATE DOMAIN HORA AS TIME"},
  };
  for (const auto& [n, sql] : domains) {
    progress_.step();
    progress_.chama(QStringLiteral("Dominio ") + u(n));
    // A domain is looked up by name alone; one that exists is kept with whatever definition it
    // has.
    if (!catalog_.domainExists(u(n))) exec(u(sql));
  }
  commit(all, QStringLiteral("CREATE DOMAIN"));
}

// ---------------------------------------------------------------- table blocks

std::vector<SchemaEngine::AddEntry> SchemaEngine::addList(const TableDef& t) const {
  // The columns that may be added to an existing table, in the order of adding. The index in this
  // list is the position that AfterColumn repair steps and redeclarePosition refer to, so a change
  // to the filter, the order or the limit moves those as well.
  std::vector<AddEntry> out;
  auto push = [&](const ColumnDef& c) {
    if (!isNeverAdd(c)) out.push_back({&c, addTypeOf(c)});
  };
  if (t.addOrder.empty()) {
    for (const ColumnDef& c : t.columns) push(c);
  } else {
    // With an explicit order, a column it does not name is left out, and a name that matches no
    // column adds nothing.
    for (const char* name : t.addOrder)
      for (const ColumnDef& c : t.columns)
        if (u(c.name).compare(u(name), Qt::CaseInsensitive) == 0) push(c);
  }
  // A negative limit means no limit. It is applied after the filter: with ten entries left and a
  // limit of 4, the first four stay.
  if (t.addLimit >= 0 && int(out.size()) > t.addLimit) out.resize(t.addLimit);
  return out;
}

bool SchemaEngine::runRepairs(const TableDef& t, RepairContext& ctx, RepairPlace place, bool existed, int position) {
  // Runs the steps of one place in their listed order and tells whether at least one ran, so that
  // completeColumns knows when its picture of the table is out of date. position is compared for
  // AfterColumn steps and ignored for the other places.
  bool ran = false;
  for (const RepairStep& r : t.repairs) {
    if (r.place != place || !r.run) continue;
    if (place == RepairPlace::AfterColumn && r.position != position) continue;
    if (r.onlyWhenTableExisted && !existed) continue;
    // Written as an SQL comment, so the log stays a readable script and shows which step the next
    // statements belong to.
    if (options_.statementLog) options_.statementLog(QStringLiteral("-- %1").arg(u(r.name)));
    ran = true;
    try {
      r.run(ctx, t);
    } catch (const UpdateError&) {
      throw;
    } catch (const std::exception& e) {
      // Errors that are not yet an UpdateError get the step's name in front, since no statement is
      // known for them.
      throw UpdateError(QStringLiteral("%1: %2").arg(u(r.name), QString::fromUtf8(e.what())));
    }
  }
  return ran;
}

void SchemaEngine::runTable(const TableDef& t) {
  const QString name = checkedIdentifier(u(t.name).toUpper());
  // Counted before the condition is tested, so a skipped table still moves the progress bar.
  progress_.step();
  if (t.announce) progress_.chama(name);
  if (t.condition == Condition::MixFiscal && !options_.mixFiscal) return;

  EngineContext ctx(*this);
  // The whole block is one transaction: its catalogue questions cost no commits of their own, and a
  // refused statement leaves the table as it was before the block.
  Transaction block(db_);
  // Asked twice because a BeforeBlock step may create or drop the table. Those steps get the first
  // answer; the choice between CREATE and completing the columns, and the later steps, use the
  // second.
  const bool existedAtStart = catalog_.tableExists(name);
  runRepairs(t, ctx, RepairPlace::BeforeBlock, existedAtStart);
  const bool existed = catalog_.tableExists(name);

  if (!existed) {
    // A column without a createType is left out of the CREATE statement.
    QStringList decl;
    for (const ColumnDef& c : t.columns)
      if (c.createType) decl << checkedIdentifier(u(c.name)) + QLatin1Char(' ') + u(c.createType);
    exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, decl.join(QLatin1Char(','))));
  } else {
    // AfterColumn steps run from in here, so they do not run for a table that was just created.
    // AfterColumns steps run in both cases.
    completeColumns(t, ctx);
  }
  runRepairs(t, ctx, RepairPlace::AfterColumns, existed);
  // The key comes after the columns, because it needs them to exist and to be NOT NULL.
  ensurePrimaryKey(t, existed);
  runRepairs(t, ctx, RepairPlace::AfterKey, existed);
  ensureIndices(t);
  runRepairs(t, ctx, RepairPlace::AfterIndices, existed);
  if (!t.seeds.empty()) checkpoint();  // rows go into a table whose definition is committed
  for (const SeedDef& s : t.seeds) writeSeeds(t, s);
  runRepairs(t, ctx, RepairPlace::AfterSeeds, existed);
  commit(block, name);
}

void SchemaEngine::completeColumns(const TableDef& t, RepairContext& ctx) {
  const QString name = u(t.name).toUpper();
  const auto entries = addList(t);
  // The table's columns are read once; a column this loop or a repair step changes is read again.
  QHash<QString, ColumnType> current;
  auto readAll = [&] {
    current.clear();
    for (const ColumnType& c : catalog_.describeColumns(name)) current.insert(c.name, c);
  };
  readAll();
  for (int i = 0; i < int(entries.size()); ++i) {
    const QString col = checkedIdentifier(u(entries[i].column->name));
    const QString type = entries[i].type;
    // A column the table lacks gives a default ColumnType, and the code relies on its exists being
    // false. current must therefore be kept up to date after each change in this loop.
    const ColumnType stored = current.value(col);
    if (!stored.exists) {
      addColumn(name, col, type);
      current.insert(col, catalog_.columnType(name, col));
    } else if ((t.existing == ExistingColumns::Redeclared || t.redeclarePosition == i) && !startsWithBlob(type)) {
      // Both sides are compared in normalised form, so a mere difference in spelling causes no
      // ALTER. Blob columns are never redeclared here.
      const QString want = normaliseType(type);
      if (want != stored.type) {
        // Lengths decide when both types are text: stored 60 and wanted 40 is noted and kept,
        // while stored 40 and wanted 60 goes on to the ALTER. If either length is not above zero,
        // the type is changed without this test.
        const int have = textLength(stored.type);
        const int wanted = textLength(want);
        if (have > 0 && wanted > 0 && wanted < have)
          // The engine cannot shorten a text column; keeping it wider loses nothing.
          note(QStringLiteral("%1.%2: mantido %3 (não é possível reduzir para %4)").arg(name, col, stored.type, want));
        else {
          exec(QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE %3;").arg(name, col, type.trimmed()));
          current.insert(col, catalog_.columnType(name, col));
        }
      }
    }
    // A step may have altered any column, not just this one, so the whole table is read again.
    if (runRepairs(t, ctx, RepairPlace::AfterColumn, true, i)) readAll();
  }
}

void SchemaEngine::addColumn(const QString& table, const QString& column, const QString& type) {
  // An empty table, or a type that allows NULL, takes the column in one statement with its full
  // type.
  if (!declaresNotNull(type) || !catalog_.hasRows(table)) {
    exec(QStringLiteral("ALTER TABLE %1 ADD %2 %3;").arg(table, column, type.trimmed()));
    return;
  }
  // A NOT NULL column cannot join a table that has rows: add it nullable, give the rows the column's
  // default and only then require it.
  QString bare = type;
  // "INTEGER NOT NULL" becomes "INTEGER"; other parts of the declaration stay as they are.
  bare.remove(QRegularExpression(QStringLiteral("\\s*NOT\\s+NULL\\b"), QRegularExpression::CaseInsensitiveOption));
  exec(QStringLiteral("ALTER TABLE %1 ADD %2 %3;").arg(table, column, bare.trimmed()));
  checkpoint();  // the new column must exist before its rows can be filled
  makeNotNull(table, column);
}

void SchemaEngine::makeNotNull(const QString& table, const QString& column) {
  makeNotNull(table, column, catalog_.columnType(table, column));
}

void SchemaEngine::makeNotNull(const QString& table, const QString& column, const ColumnType& ct) {
  // A column that is missing or already required needs nothing, so callers can pass any column
  // without asking first. The type comes from the caller, who may have read it in bulk, as
  // validate() does.
  if (!ct.exists || ct.notNull) return;
  const QString def = defaultLiteral(ct);
  const QString t = quotedUpper(table);
  const QString c = quotedUpper(column);
  // FIRST 1 stops at the first NULL found, so the rows are not counted. Without NULLs the column
  // is made required even if its type has no default literal.
  const bool nulls = !queryRows(db_, QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2 IS NULL").arg(t, c)).isEmpty();
  if (nulls) {
    if (def.isEmpty()) {
      note(QStringLiteral("%1.%2: há valores nulos e o tipo não tem valor padrão; coluna mantida opcional")
               .arg(table, column));
      return;
    }
    // Rows that already hold a value are left alone.
    exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL").arg(t, c, def));
    checkpoint();  // the NOT NULL check at commit reads the committed rows
  }
  exec(QStringLiteral("ALTER TABLE %1 ALTER %2 SET NOT NULL").arg(t, c));
}

// Gives the table the primary key of its definition, replacing one that differs in name, table or
// columns. Nothing happens when the definition has no key.
void SchemaEngine::ensurePrimaryKey(const TableDef& t, bool existed) {
  if (t.primaryKey.empty()) return;
  const QString table = u(t.name).toUpper();
  const QString name = checkedIdentifier(primaryKeyNameOf(t).toUpper());
  const QStringList want = asList(t.primaryKey);
  const QString current = catalog_.primaryKeyName(table);
  const IndexInfo named = catalog_.index(name);
  // In Kept mode an existing key of whatever name or columns is enough, and so is an existing
  // index with the wanted name.
  if (t.keyMode == KeyMode::Kept && (named.exists || !current.isEmpty())) return;
  if (current == name && named.exists && named.table == table && named.segments == want) return;
  // Key columns must be NOT NULL before they can form the key.
  for (const QString& c : want) makeNotNull(table, c);
  Transaction tx(db_);
  // Two things can stand in the way: a key of this table under another name, and an index that
  // already bears the wanted name. When the key has the right name but other columns, the second
  // case covers it, and dropConstraints also removes the foreign keys that refer to it.
  if (named.exists || !current.isEmpty()) {
    EngineContext ctx(*this);
    if (!current.isEmpty() && current != name)
      exec(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2;").arg(table, checkedIdentifier(current)));
    if (named.exists) ctx.dropConstraints(name);
  }
  const QString add =
      QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 PRIMARY KEY (%3);").arg(table, name, joined(t.primaryKey));
  exec(add);
  commit(tx, add);
  if (t.reopenBeforeKey) reopen();
  (void)existed;
}

void SchemaEngine::ensureIndices(const TableDef& t) {
  const QString table = u(t.name).toUpper();
  for (const IndexDef& ix : t.indices) {
    const QString name = checkedIdentifier(u(ix.name).toUpper());
    const IndexInfo have = catalog_.index(name);
    // The first three marks are filled here and %4 is left in the text, so the same string serves
    // both column lists through a later arg().
    const QString create = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4);")
                               .arg(ix.descending ? QStringLiteral("DESC ") : QString(), name, table);
    if (!have.exists) {
      exec(create.arg(joined(ix.columns)));
      continue;
    }
    // In Kept mode the name is enough; the columns and direction of the index are not compared.
    if (ix.mode == KeyMode::Kept) continue;
    // A new index is built on columns. An existing one is compared with recreateColumns, when that
    // list is given, and rebuilt on it.
    const auto& cols = ix.recreateColumns.empty() ? ix.columns : ix.recreateColumns;
    if (have.table == table && have.segments == asList(cols) && have.descending == ix.descending && !have.unique)
      continue;
    Transaction tx(db_);
    exec(QStringLiteral("DROP INDEX %1;").arg(name));
    exec(create.arg(joined(cols)));
    commit(tx, create.arg(joined(cols)));
  }
}

// Writes the seed rows by the seed's rule. The first keyCount columns form the key, so they must
// stand first in seed.columns. A row whose key is found is skipped, or under Upsert brought up to
// date; ReplaceAll empties the table first and inserts all rows.
void SchemaEngine::writeSeeds(const TableDef& t, const SeedDef& seed) {
  const QString table = quotedUpper(u(t.name));
  QStringList cols;
  for (const char* c : seed.columns) cols << quotedUpper(u(c));
  // Kept between 0 and the number of columns. With 0 keys the texts below have an empty WHERE
  // part, but they are not run, because the loop tests keys > 0 first.
  const int keys = std::max(0, std::min(seed.keyCount, int(cols.size())));
  QStringList where;
  for (int i = 0; i < keys; ++i) where << cols[i] + QStringLiteral(" = ?");
  QStringList marks;
  for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
  const QString insert =
      QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(QStringLiteral(", ")), marks.join(", "));
  const QString exists = QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2").arg(table, where.join(" AND "));
  QStringList sets;
  // Keeps, for each "column = ?" in sets, the place of its value in the row. With columns COD,
  // NOME, VALOR and an update of VALOR, sets holds one entry and setIndex holds 2.
  std::vector<int> setIndex;
  for (const char* uc : seed.updateColumns)
    for (int i = 0; i < cols.size(); ++i)
      if (u(seed.columns[i]).compare(u(uc), Qt::CaseInsensitive) == 0) {
        sets << cols[i] + QStringLiteral(" = ?");
        setIndex.push_back(i);
      }
  const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(", "), where.join(" AND "));
  QStringList differs;
  // IS DISTINCT FROM treats NULL as an ordinary value; with <> a comparison with NULL would be
  // neither true nor false, and such a difference would be missed.
  for (int i : setIndex) differs << cols[i] + QStringLiteral(" IS DISTINCT FROM ?");
  // Rows already holding the values are left alone, so a second run writes nothing.
  const QString changed = QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2 AND (%3)")
                              .arg(table, where.join(" AND "), differs.join(" OR "));

  auto valuesOf = [&](const std::vector<const char*>& row) {
    QVariantList values;
    for (int i = 0; i < cols.size(); ++i) {
      // A row shorter than the column list is filled up with NULL, and a null pointer in a row
      // means NULL too.
      const char* v = i < int(row.size()) ? row[i] : nullptr;
      values << (v ? QVariant(u(v)) : QVariant());
    }
    return values;
  };
  Transaction tx(db_);
  if (seed.rule == SeedRule::ReplaceAll) {
    if (tableHoldsExactly(table, cols, seed, valuesOf)) return;  // nothing to replace
    exec(QStringLiteral("DELETE FROM %1").arg(table));
  }
  for (const auto& row : seed.rows) {
    const QVariantList values = valuesOf(row);
    QVariantList keyValues = values.mid(0, keys);
    if (seed.rule != SeedRule::ReplaceAll && keys > 0 && !queryRows(db_, exists, keyValues).isEmpty()) {
      if (seed.rule == SeedRule::Upsert && !sets.isEmpty()) {
        QVariantList p;
        // The order of the values follows the question marks: the changed query has the key first
        // and the new values after it, the update has SET before WHERE and so takes them the other
        // way round.
        for (int i : setIndex) p << values[i];
        if (!queryRows(db_, changed, keyValues + p).isEmpty()) exec(update, p + keyValues);
      }
      continue;
    }
    exec(insert, values);
  }
  commit(tx, insert);
}

// True when the table's rows are the seed's rows, compared by the engine with each value converted to
// its column's type: as many rows as the seed has, and each seed row present.
bool SchemaEngine::tableHoldsExactly(const QString& table, const QStringList& cols, const SeedDef& seed,
                                     const std::function<QVariantList(const std::vector<const char*>&)>& valuesOf) {
  const qint64 rows =
      queryRows(db_, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).value(0).value(0).toLongLong();
  // With equal counts, finding each distinct seed row below is enough; surplus rows in the table
  // would not show up in that search.
  if (rows != qint64(seed.rows.size())) return false;
  QStringList same;
  for (const QString& c : cols) same << c + QStringLiteral(" IS NOT DISTINCT FROM ?");
  const QString present = QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2").arg(table, same.join(" AND "));
  // Counts the distinct seed rows. If the seed lists row A twice and the table holds A and B, the
  // counts agree at 2 and A is found both times, but seen holds 1 and the answer is false.
  QSet<QString> seen;
  for (const auto& row : seed.rows) {
    const QVariantList values = valuesOf(row);
    QStringList key;
    // NULL gets a mark of its own, so that it does not count as equal to an empty string. The zero
    // character between values keeps "ab","c" apart from "a","bc".
    for (const QVariant& v : values) key << (v.isNull() ? QStringLiteral("\x01") : v.toString());
    seen.insert(key.join(QChar(0)));
    if (queryRows(db_, present, values).isEmpty()) return false;
  }
  // A seed listing a row twice cannot match a table of as many rows with each present once.
  return seen.size() == qsizetype(seed.rows.size());
}

void SchemaEngine::runBuilder(const BuilderDef& b) {
  // The tables run in listed order, each in its own block, and the after hook follows once they
  // are committed. Either part may be absent.
  if (b.tables)
    for (const TableDef* t : *b.tables) runTable(*t);
  if (b.after) {
    EngineContext ctx(*this);
    b.after(ctx);
  }
}

// ---------------------------------------------------------------- validation pass

QString defaultLiteral(const ColumnType& t) {
  // The result is SQL text to be pasted into a statement, so the quotes belong to it. An empty
  // result means that the type has no default: makeNotNull then leaves a column with NULLs
  // optional, and defaultTriggerText writes no line for it.
  switch (t.fieldType) {
    case 14:
    case 37:
      return QStringLiteral("''");
    case 7:
    case 8:
    case 16:
    case 10:
    case 27:
      return QStringLiteral("0");
    case 12:
      return QStringLiteral("'01/01/1900'");
    case 13:
      return QStringLiteral("'00:00:01'");
    default:
      return {};
  }
}

static QString generatorLine(const QString& table) {
  // The GEN_ID lines assign without a test, so the generator's number replaces whatever the INSERT
  // supplied. The PRODUTOG line fills its column when that is NULL. A table not listed here gets
  // no such line.
  static const std::pair<const char*, const char*> lines[] = {
      {"LOGOPERACAO", "new.LOG_CODIGO = GEN_ID(gn_logoperacao,1);"},
      {"SELFPRECOS", "new.INDICE = GEN_ID(gn_selfprecos,1);"},
      {"TRANSACAO", "new.TRA_NUMERO = GEN_ID(gn_transacao,1);"},
      {"TERMINAIS", "new.TER_ID = GEN_ID(gn_terminais,1);"},
      {"TABELASRECENVREPLICADOR", "new.TRER_ID = GEN_ID(GN_TABELASRECENVREPLICADOR,1);"},
      {"PRODUTOG", "IF (new.PRG_DATAULTAUMENTO IS NULL) THEN new.PRG_DATAULTAUMENTO = '01/01/1900';"},
  };
  for (const auto& [t, l] : lines)
    if (table == QLatin1String(t)) return QString::fromLatin1(l);
  return {};
}

QString SchemaEngine::defaultTriggerText(const QString& table) {
  return defaultTriggerText(table, catalog_.describeColumns(table), catalog_.indexedColumns(table));
}

QString SchemaEngine::defaultTriggerText(const QString& table, const QList<ColumnType>& columns,
                                         const QStringList& indexed) {
  // Without indexed columns there is no trigger at all, not even for a table that generatorLine
  // knows.
  if (indexed.isEmpty()) return {};
  const QString cr = QStringLiteral("\r");
  // validate() compares this text with the source stored in the database, so line ends and spaces
  // are part of it. A change to the wording or the spacing makes each such trigger be dropped and
  // created again on the next run.
  QString text = QStringLiteral("CREATE TRIGGER \"%1_BI0\" FOR \"%1\" ACTIVE BEFORE INSERT POSITION 0 AS ").arg(table) +
                 cr + QStringLiteral("begin ") + cr;
  const QString gen = generatorLine(table);
  if (!gen.isEmpty()) text += gen + cr;
  for (const ColumnType& ct : columns) {
    // Indexed columns that have a default literal get a line. A numeric column QTD gives "IF
    // (new.QTD IS NULL) THEN new.QTD = 0;", and a type with a quoted literal has one more space
    // after the semicolon.
    if (!indexed.contains(ct.name)) continue;
    const QString def = defaultLiteral(ct);
    if (def.isEmpty()) continue;
    const bool numeric = def == QLatin1String("0");
    text += QStringLiteral("IF (new.%1 IS NULL) THEN new.%1 = %2;%3")
                .arg(ct.name, def, numeric ? QString() : QStringLiteral(" ")) +
            cr;
  }
  return text + QStringLiteral("end");
}

// Gives each table with indexed columns its default trigger and makes those columns NOT NULL. The
// catalogue is read at the start, so definition changes made before this pass should be finished
// by then, which the driver's reopen() sees to.
void SchemaEngine::validate() {
  const QStringList relations = catalog_.userRelations();
  // What the pass needs of every table, read in three questions rather than several per table.
  const QHash<QString, QList<ColumnType>> columnsOf = catalog_.describeAllColumns();
  const QHash<QString, QStringList> indexedOf = catalog_.allIndexedColumns();
  const QHash<QString, QString> triggers = catalog_.triggerSources();
  // The bar starts again with a range of its own, one step for each table, whether or not the
  // table needs work.
  progress_.setPosition(0);
  progress_.setRange(int(relations.size()));
  for (const QString& table : relations) {
    progress_.chama(QStringLiteral("Validando Campos e Indices - Tabela: ") + table);
    const QStringList indexed = indexedOf.value(table);
    if (!indexed.isEmpty()) {
      checkedIdentifier(table);
      const QList<ColumnType> columns = columnsOf.value(table);
      const QString text = defaultTriggerText(table, columns, indexed);
      const QString trigger = table + QStringLiteral("_BI0");
      // The stored source begins at "AS", without the CREATE TRIGGER heading, so the heading is
      // cut off before the comparison. Both sides are trimmed.
      const QString body = text.mid(text.indexOf(QLatin1String("AS ")));
      const auto stored = triggers.constFind(trigger);
      const bool same = stored != triggers.constEnd() && stored->trimmed() == body.trimmed();
      // True when at least one indexed column still allows NULL. A column that makeNotNull had to
      // leave optional counts again on the next run.
      bool nullable = false;
      for (const ColumnType& ct : columns) nullable = nullable || (indexed.contains(ct.name) && !ct.notNull);
      // A table that already has everything gets no transaction of its own.
      if (nullable || (!same && !text.isEmpty())) {
        Transaction perTable(db_);
        for (const ColumnType& ct : columns)
          if (indexed.contains(ct.name)) makeNotNull(table, ct.name, ct);
        if (!same && !text.isEmpty()) {
          try {
            Transaction tx(db_);
            // CREATE TRIGGER fails if the name is taken, so a trigger with a different body is
            // dropped first, in the same transaction as its successor.
            if (stored != triggers.constEnd()) exec(QStringLiteral("DROP TRIGGER \"%1\"").arg(trigger));
            exec(text);
            commit(tx, text);
          } catch (const UpdateError& e) {
            // The failure goes to the memo with the full trigger text before it is thrown on,
            // because the error that reaches the driver ends the whole update.
            const QString hy(33, QLatin1Char('-'));
            note(QString());
            note(hy);
            note(QStringLiteral("Erro na criação da Trigger da tabela ") + table);
            note(QStringLiteral("Erro: ") + e.message() + QStringLiteral(" UpdateError"));
            note(hy);
            note(text);
            note(hy);
            note(text);
            throw;
          }
        }
        commit(perTable, table);
      }
    }
    progress_.step();
  }
  progress_.setPosition(0);
}

// ---------------------------------------------------------------- version rows

const std::vector<VersionRow>& versionRows() {
  // Built on the first call and shared afterwards, which is why a reference can be returned. The
  // numbers all have four digits, so they sort alike as text and as numbers; versionCaption relies
  // on this to find the latest one.
  static const std::vector<VersionRow> rows = {
      {"4100", QDate(2011, 10, 10), "Customizações realizadas entre 05/03/2011 e 10/10/2011"},
      {"4101", QDate(2011, 10, 18), "Build 1 da Versão 4.1.0.0"},
      {"4102", QDate(2011, 10, 25), "Build 2 da Versão 4.1.0.0"},
      {"4103", QDate(2011, 11, 3), "Build 3 da Versão 4.1.0.0"},
      {"4104", QDate(2011, 11, 14), "Build 4 da Versão 4.1.0.0"},
      {"4110", QDate(2011, 12, 7), "Customizações realizadas entre 11/11/2011 e 06/12/2011"},
      {"4111", QDate(2011, 12, 19), "Build 1 da Versão 4.1.1.0"},
      {"4221", QDate(2012, 5, 18), "Customizações realizadas entre 06/12/2011 e 18/05/2012"},
      {"4232", QDate(2012, 9, 27), "Customizações realizadas entre 19/05/2011 e 27/09/2012"},
      {"4243", QDate(2012, 12, 24), "Customizações realizadas entre 27/09/2012 e 24/12/2012"},
      {"4301", QDate(2014, 2, 14), "Customizações realizadas entre 24/12/2012 e 14/02/2014"},
      {"4302", QDate(2014, 4, 29), "Customizações realizadas entre 15/02/2014 e 28/04/2014"},
      {"4303", QDate(2015, 1, 1), "Customizações realizadas entre 28/04/2014 e 31/12/2014"},
      {"4310", QDate(2015, 3, 20), "Customizações realizadas entre 01/01/2015 e 20/03/2015"},
      {"4320", QDate(2015, 6, 8), "Customizações realizadas entre 20/03/2015 e 08/06/2015"},
      {"4330", QDate(2015, 6, 29), "Customizações realizadas entre 09/06/2015 e 29/06/2015"},
      {"4331", QDate(2015, 7, 17), "Customizações realizadas entre 29/06/2015 e 17/07/2015"},
      {"4332", QDate(2015, 7, 31), "Customizações realizadas entre 18/07/2015 e 31/07/2015"},
      {"4333", QDate(2015, 8, 5), "Customizações realizadas entre 01/08/2015 e 05/08/2015"},
      {"4334", QDate(2015, 8, 31), "Customizações realizadas entre 05/08/2015 e 31/08/2015"},
      {"4335", QDate(2015, 9, 9), "Customizações realizadas entre 01/09/2015 e 09/09/2015"},
      {"4336", QDate(2015, 10, 13), "Customizações realizadas entre 09/09/2015 e 13/10/2015"},
      {"4337", QDate(2015, 10, 28), "Customizações realizadas entre 13/10/2015 e 28/10/2015"},
      {"4338", QDate(2015, 11, 11), "Customizações realizadas entre 28/10/2015 e 11/11/2015"},
      {"4339", QDate(2015, 11, 24), "Customizações realizadas entre 11/11/2015 e 24/11/2015"},
      {"4340", QDate(2015, 12, 21), "Customizações realizadas entre 25/11/2015 e 20/12/2015"},
  };
  return rows;
}

QString versionCaption(Connection& db) {
  Catalog cat(db);
  // Without the version table, or with no rows in it, the caption is empty.
  if (!cat.tableExists(QStringLiteral("VERSAO"))) return {};
  const auto rows =
      queryRows(db, QStringLiteral("SELECT FIRST 1 VER_NUMERO, VER_DATA FROM VERSAO ORDER BY VER_NUMERO DESC"));
  if (rows.isEmpty()) return {};
  const QString n = rows.first().value(0).toString().trimmed().left(4);
  QStringList digits;
  for (QChar ch : n) digits << QString(ch);
  const QDate d = rows.first().value(1).toDate();
  return QStringLiteral(" [Versão %1 - %2]")
      .arg(digits.join(QLatin1Char('.')), d.toString(QStringLiteral("dd/MM/yyyy")));
}

QString stampVersion(Connection& db, const std::function<void(const QString&)>& log) {
  Catalog cat(db);
  if (!cat.tableExists(QStringLiteral("VERSAO"))) return {};
  Transaction tx(db);
  for (const VersionRow& r : versionRows()) {
    // Rows are matched by number alone, so one that is already there keeps its date and text, and
    // a second run inserts nothing.
    if (!queryRows(db, QStringLiteral("SELECT 1 FROM VERSAO WHERE VER_NUMERO = ?"), {u(r.numero)}).isEmpty()) continue;
    const QString sql = QStringLiteral("INSERT INTO VERSAO (VER_NUMERO, VER_DATA, VER_ATUALIZACOES) VALUES (?, ?, ?)");
    if (log) log(sql);
    db.execPositional(sql, {u(r.numero), r.data, u(r.atualizacoes)});
  }
  tx.commit();
  // Read after the commit, so the caption shows the highest version now stored, which may be one
  // that is not in the list.
  return versionCaption(db);
}

// ---------------------------------------------------------------- the driver

UpdateResult runFirebirdUpdate(const UpdateRun& run) {
  UpdateResult result;
  SilentProgress silent;
  // Without a progress object from the caller a silent one is used, so the engine can report
  // without testing for null. run.db has no such fallback and must be set.
  Progress& progress = run.progress ? *run.progress : silent;
  try {
    SchemaEngine engine(*run.db, progress, run.options);
    progress.setPosition(0);
    progress.setRange(525);
    // Generators and domains come before the tables, and the triggers after them, as a trigger
    // needs its table and the generator it draws from.
    engine.createGenerators();
    engine.createDomains();
    bool first = true;
    if (run.builders) {
      for (const BuilderDef& b : *run.builders) {
        // Work still open is committed between builders, except before the first one and before
        // Tabela4, which goes on in the state its predecessor left.
        if (!first && b.id != Builder::Tabela4) engine.reopen();
        first = false;
        engine.runBuilder(b);
      }
    }
    engine.reopen();
    engine.createTriggers();
    engine.reopen();
    engine.validate();
    // Set before the version rows are written: a failure there goes to the memo and the update
    // still counts as successful.
    result.ok = true;
    try {
      if (run.stampVersion) stampVersion(*run.db, run.options.statementLog);
    } catch (const std::exception& e) {
      if (run.options.memo) run.options.memo(QString::fromUtf8(e.what()));
    }
    result.message = QString::fromUtf8(kSuccessMessage);
  } catch (const UpdateError& e) {
    result.message = e.message();
    result.statement = e.statement();
  } catch (const std::exception& e) {
    result.message = QString::fromUtf8(e.what());
  }
  if (!result.ok) {
    try {
      // Undoes what is still uncommitted; work that was committed along the way stays. An
      // exception from the rollback is swallowed, so that the caller gets the message of the first
      // failure.
      if (run.db->inTransaction()) run.db->rollback();
    } catch (...) {
    }
  }
  return result;
}

}  // namespace vd::util
