/*
 * Reads the structure of a Firebird database from its RDB$ system tables and turns the rows into
 * plain definition structs. The base class answers the yes-or-no and single-item questions by
 * searching the lists its virtual methods return, so they work for any engine. FirebirdCatalog
 * supplies those lists with queries on the connection it was given, and fillType translates the
 * engine's numeric type codes for columns and domains alike. Nothing is cached here: each call
 * queries again and sees the structure as it is then.
 */
#include "platform/data/catalog.h"

#include "platform/data/connection.h"

namespace vd {

Catalog::~Catalog() = default;

ColumnInfo ColumnDef::info() const {
  ColumnInfo c;
  c.name = name;
  c.type = type;
  // Only text types report a size. A VARCHAR(60) gives 60, while an INTEGER gives 0 even though
  // its length holds the stored byte count.
  c.size = (type == FieldType::String || type == FieldType::FixedChar) ? length : 0;
  c.scale = scale;
  c.required = !nullable;
  c.domain = domain;
  return c;
}

// Gives the bare type name with no length or precision, so text columns still need their size
// added to form a declaration. Unknown leaves the switch and shares the final return with values
// outside the enum.
QString fieldTypeName(FieldType t) {
  switch (t) {
    case FieldType::String:
      return QStringLiteral("VARCHAR");
    case FieldType::FixedChar:
      return QStringLiteral("CHAR");
    case FieldType::SmallInt:
      return QStringLiteral("SMALLINT");
    case FieldType::Integer:
      return QStringLiteral("INTEGER");
    case FieldType::BigInt:
      return QStringLiteral("BIGINT");
    case FieldType::Float:
      return QStringLiteral("DOUBLE PRECISION");
    case FieldType::Date:
      return QStringLiteral("DATE");
    case FieldType::Time:
      return QStringLiteral("TIME");
    case FieldType::DateTime:
      return QStringLiteral("TIMESTAMP");
    case FieldType::Memo:
      return QStringLiteral("BLOB SUB_TYPE 1");
    case FieldType::Blob:
      return QStringLiteral("BLOB");
    case FieldType::Boolean:
      return QStringLiteral("BOOLEAN");
    case FieldType::Unknown:
      break;
  }
  return QStringLiteral("UNKNOWN");
}

bool Catalog::tableExists(const QString& table) {
  for (const QString& t : tables())
    if (t.compare(table, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Compares names exactly, so a lower-case name finds nothing. Each call reads all the table's
// columns; a caller that checks many of them does better to call columns once.
std::optional<ColumnDef> Catalog::column(const QString& table, const QString& name) {
  for (const ColumnDef& c : columns(table))
    if (c.name == name) return c;
  return std::nullopt;
}

bool Catalog::columnExists(const QString& table, const QString& name) {
  return column(table, name).has_value();
}

// Calls triggers without a table, so the search covers the user triggers of the whole database.
bool Catalog::triggerExists(const QString& name) {
  for (const TriggerDef& t : triggers())
    if (t.name == name) return true;
  return false;
}

std::optional<IndexDef> Catalog::primaryKey(const QString& table) {
  for (const IndexDef& i : indices(table))
    if (i.primary) return i;
  return std::nullopt;
}

namespace {

// Sets the type the program works with and the name the engine declares, which can differ. Scale
// is negative when there are digits after the point: a NUMERIC(9,2) stored as code 8 with scale -2
// and subtype 1 becomes Float with the name NUMERIC. The same column with scale 0 stays Integer.
void fillType(ColumnDef& c, int fbType, int subType, int scale) {
  c.subType = subType;
  c.scale = scale;
  switch (fbType) {
    case 7:
      c.type = scale < 0 ? FieldType::Float : FieldType::SmallInt;
      c.typeName = QStringLiteral("SMALLINT");
      break;
    case 8:
      c.type = scale < 0 ? FieldType::Float : FieldType::Integer;
      c.typeName = QStringLiteral("INTEGER");
      break;
    case 16:
      c.type = scale < 0 ? FieldType::Float : FieldType::BigInt;
      c.typeName = QStringLiteral("BIGINT");
      break;
    case 10:
      c.type = FieldType::Float;
      c.typeName = QStringLiteral("FLOAT");
      break;
    case 27:
      c.type = FieldType::Float;
      c.typeName = QStringLiteral("DOUBLE PRECISION");
      break;
    case 12:
      c.type = FieldType::Date;
      c.typeName = QStringLiteral("DATE");
      break;
    case 13:
      c.type = FieldType::Time;
      c.typeName = QStringLiteral("TIME");
      break;
    case 35:
      c.type = FieldType::DateTime;
      c.typeName = QStringLiteral("TIMESTAMP");
      break;
    case 14:
      c.type = FieldType::FixedChar;
      c.typeName = QStringLiteral("CHAR");
      break;
    case 37:
      c.type = FieldType::String;
      c.typeName = QStringLiteral("VARCHAR");
      break;
    case 23:
      c.type = FieldType::Boolean;
      c.typeName = QStringLiteral("BOOLEAN");
      break;
    case 261:
      // Only subtype 1 is text; every other subtype is handled as binary.
      c.type = subType == 1 ? FieldType::Memo : FieldType::Blob;
      c.typeName = QStringLiteral("BLOB");
      break;
    default:
      c.type = FieldType::Unknown;
      c.typeName = QStringLiteral("UNKNOWN");
      break;
  }
  // Runs after the switch because it replaces the storage name set there. Exact numerics are
  // stored as integers, and the subtype alone tells a NUMERIC or DECIMAL from a plain integer
  // column.
  if ((fbType == 7 || fbType == 8 || fbType == 16) && subType == 1) c.typeName = QStringLiteral("NUMERIC");
  if ((fbType == 7 || fbType == 8 || fbType == 16) && subType == 2) c.typeName = QStringLiteral("DECIMAL");
}

class FirebirdCatalog final : public Catalog {
 public:
  explicit FirebirdCatalog(Connection& c) : c_(c) {}

  // Tables and views share RDB$RELATIONS, and only a view has a RDB$VIEW_BLR. A null system flag
  // counts as 0, so such a relation is listed as the user's.
  QStringList tables() override {
    return names(
        QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                       "AND RDB$VIEW_BLR IS NULL ORDER BY 1"));
  }

  QStringList views() override {
    return names(
        QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                       "AND RDB$VIEW_BLR IS NOT NULL ORDER BY 1"));
  }

  // Joins each column to the domain that holds its type, since Firebird gives every column one.
  // The null flag and default set on the column win over the domain's. The table name must match
  // the stored one exactly, and an unknown table gives an empty list.
  QList<ColumnDef> columns(const QString& table) override {
    ResultSet r = c_.select(
        QStringLiteral("SELECT RF.RDB$FIELD_NAME, RF.RDB$FIELD_POSITION, RF.RDB$FIELD_SOURCE, F.RDB$FIELD_TYPE, "
                       "F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_LENGTH, F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_PRECISION, "
                       "F.RDB$FIELD_SCALE, COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), "
                       "COALESCE(RF.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE) "
                       "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                       "WHERE RF.RDB$RELATION_NAME = :T ORDER BY RF.RDB$FIELD_POSITION"),
        {{QStringLiteral("T"), table}});
    QList<ColumnDef> out;
    for (const QVariantList& row : r.rows) {
      ColumnDef c;
      c.name = row[0].toString();
      c.position = row[1].toInt();
      const QString source = row[2].toString();
      // A column declared with a plain type gets an automatic domain whose name starts with RDB$,
      // so only other names are reported as user domains.
      if (!source.startsWith(QLatin1String("RDB$"))) c.domain = source;
      // This must come before the length is worked out, because that choice depends on c.type.
      fillType(c, row[3].toInt(), row[4].toInt(), row[8].toInt());
      c.byteLength = row[5].toInt();
      // Text is measured in characters: a VARCHAR(10) in a four-byte character set has a byte
      // length of 40 but a length of 10. When the engine holds no character count, the byte length
      // stands in.
      c.length = (c.type == FieldType::String || c.type == FieldType::FixedChar)
                     ? (row[6].isNull() ? c.byteLength : row[6].toInt())
                     : c.byteLength;
      c.precision = row[7].toInt();
      c.nullable = row[9].toInt() == 0;
      c.defaultSource = row[10].toString();
      out.append(c);
    }
    return out;
  }

  QList<IndexDef> indices(const QString& table) override {
    return readIndices(QStringLiteral("I.RDB$RELATION_NAME = :N"), table);
  }

  // Index names are unique within a database, and readIndices merges the segments, so the first
  // entry is the whole answer.
  std::optional<IndexDef> index(const QString& name) override {
    QList<IndexDef> l = readIndices(QStringLiteral("I.RDB$INDEX_NAME = :N"), name);
    if (l.isEmpty()) return std::nullopt;
    return l.first();
  }

  QList<ConstraintDef> constraints(const QString& table) override {
    ResultSet r = c_.select(QStringLiteral("SELECT RDB$CONSTRAINT_NAME, RDB$RELATION_NAME, RDB$CONSTRAINT_TYPE, "
                                           "RDB$INDEX_NAME FROM RDB$RELATION_CONSTRAINTS WHERE RDB$RELATION_NAME = :T "
                                           "ORDER BY RDB$CONSTRAINT_NAME"),
                            {{QStringLiteral("T"), table}});
    QList<ConstraintDef> out;
    // The values fill ConstraintDef in the order its fields are declared, so the select list and
    // the struct must change together. A constraint without an index gets an empty index name.
    for (const QVariantList& row : r.rows)
      out.append({row[0].toString(), row[1].toString(), row[2].toString(), row[3].toString()});
    return out;
  }

  QList<TriggerDef> triggers(const QString& table) override {
    QString sql = QStringLiteral(
        "SELECT RDB$TRIGGER_NAME, RDB$RELATION_NAME, RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE, "
        "COALESCE(RDB$TRIGGER_INACTIVE, 0), RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    Params p;
    // The condition and its parameter are added together, because a marker without a value makes
    // select throw. An empty table name lists the triggers of all tables.
    if (!table.isEmpty()) {
      sql += QStringLiteral(" AND RDB$RELATION_NAME = :T");
      p.set(QStringLiteral("T"), table);
    }
    sql += QStringLiteral(" ORDER BY RDB$TRIGGER_NAME");
    ResultSet r = c_.select(sql, p);
    QList<TriggerDef> out;
    for (const QVariantList& row : r.rows) {
      TriggerDef t;
      t.name = row[0].toString();
      t.table = row[1].toString();
      t.type = row[2].toInt();
      t.sequence = row[3].toInt();
      t.active = row[4].toInt() == 0;
      t.source = row[5].toString();
      out.append(t);
    }
    return out;
  }

  QStringList generators() override {
    return names(
        QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                       "ORDER BY 1"));
  }

  // Leaves out the automatic domains that Firebird makes for columns declared with a plain type.
  QStringList domains() override {
    return names(
        QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$FIELDS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                       "AND RDB$FIELD_NAME NOT STARTING WITH 'RDB$' ORDER BY 1"));
  }

  std::optional<ColumnDef> domain(const QString& name) override {
    ResultSet r =
        c_.select(QStringLiteral("SELECT RDB$FIELD_NAME, RDB$FIELD_TYPE, RDB$FIELD_SUB_TYPE, RDB$FIELD_LENGTH, "
                                 "RDB$CHARACTER_LENGTH, RDB$FIELD_PRECISION, RDB$FIELD_SCALE, "
                                 "COALESCE(RDB$NULL_FLAG, 0), RDB$DEFAULT_SOURCE FROM RDB$FIELDS "
                                 "WHERE RDB$FIELD_NAME = :N"),
                  {{QStringLiteral("N"), name}});
    if (r.rows.isEmpty()) return std::nullopt;
    const QVariantList& row = r.rows.first();
    ColumnDef c;
    c.name = row[0].toString();
    fillType(c, row[1].toInt(), row[2].toInt(), row[6].toInt());
    c.byteLength = row[3].toInt();
    // Types without a character count fall back to bytes, so an INTEGER domain gets 4. The row
    // positions here differ from those in columns.
    c.length = row[4].isNull() ? c.byteLength : row[4].toInt();
    c.precision = row[5].toInt();
    c.nullable = row[7].toInt() == 0;
    c.defaultSource = row[8].toString();
    return c;
  }

 private:
  // Keeps only the first column of each row, so a query passed here must select the name first.
  QStringList names(const QString& sql) {
    QStringList out;
    for (const QVariantList& row : c_.select(sql).rows) out << row[0].toString();
    return out;
  }

  // Shared by the lookups by table and by index name. The where text is joined into the SQL as it
  // is, so it must be fixed text using the marker :N; the caller's value travels only as a bound
  // parameter.
  QList<IndexDef> readIndices(const QString& where, const QString& value) {
    ResultSet r =
        c_.select(QStringLiteral("SELECT I.RDB$INDEX_NAME, I.RDB$RELATION_NAME, COALESCE(I.RDB$UNIQUE_FLAG, 0), "
                                 "COALESCE(I.RDB$INDEX_TYPE, 0), COALESCE(I.RDB$INDEX_INACTIVE, 0), I.RDB$FOREIGN_KEY, "
                                 "RC.RDB$CONSTRAINT_TYPE, S.RDB$FIELD_NAME "
                                 "FROM RDB$INDICES I "
                                 "LEFT JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                                 "LEFT JOIN RDB$RELATION_CONSTRAINTS RC ON RC.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                                 "WHERE ") +
                      where + QStringLiteral(" ORDER BY I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION"),
                  {{QStringLiteral("N"), value}});
    QList<IndexDef> out;
    for (const QVariantList& row : r.rows) {
      const QString name = row[0].toString();
      // The query returns one row per segment, sorted by index name, so a new name starts a new
      // index. An index on A and B arrives as two rows and becomes one entry with the fields A, B.
      // Without that ORDER BY an index could be split into several entries.
      if (out.isEmpty() || out.last().name != name) {
        IndexDef d;
        d.name = name;
        d.table = row[1].toString();
        d.unique = row[2].toInt() != 0;
        d.descending = row[3].toInt() == 1;
        d.active = row[4].toInt() == 0;
        d.foreignKey = row[5].toString();
        d.primary = row[6].toString() == QLatin1String("PRIMARY KEY");
        out.append(d);
      }
      // The left join keeps an index that has no segments, such as one on an expression, as a
      // single row with a null field name. It is listed with no fields.
      if (!row[7].isNull()) out.last().fields << row[7].toString();
    }
    // Moves the primary key to the front, as true sorts before false here. The stable sort leaves
    // the others in name order.
    std::stable_sort(out.begin(), out.end(),
                     [](const IndexDef& a, const IndexDef& b) { return a.primary > b.primary; });
    return out;
  }

  // Held by reference, so the connection must outlive the catalogue.
  Connection& c_;
};

}  // namespace

std::unique_ptr<Catalog> makeFirebirdCatalog(Connection& c) {
  return std::make_unique<FirebirdCatalog>(c);
}

}  // namespace vd
