#pragma once
// A statement with named ":params" whose rows are fetched whole when opened, then walked with
// First/Next/Prior/Last. The read transaction ends before Open returns.
#include <deque>
#include <memory>

#include "platform/data/connection.h"
#include "platform/data/field.h"

namespace vd {

class Query : public FieldOwner {
 public:
  explicit Query(Connection& connection);
  Query(Connection& connection, const QString& sql);
  ~Query() override;

  Connection& connection() const { return *conn_; }

  // Setting the text closes the query; values of parameters that keep their names are kept.
  void setSQL(const QString& sql);
  const QString& sql() const { return sql_; }
  // When off, the text goes to the engine as it is (no ":NAME" markers are taken out).
  void setParamCheck(bool on) { paramCheck_ = on; }

  QStringList paramNames() const;
  // The parameter's value slot; the name must occur in the text.
  QVariant& paramByName(const QString& name);
  void setParam(const QString& name, const QVariant& value) { paramByName(name) = value; }
  Params& params() { return params_; }

  void open();
  void close();
  bool isActive() const { return active_; }
  // Runs a statement that returns no rows; returns the rows affected.
  int execSQL();

  void first();
  void last();
  void next();
  void prior();
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  bool isEmpty() const { return rs_.rows.isEmpty(); }
  int recordCount() const { return int(rs_.rows.size()); }
  int recNo() const { return pos_ + 1; }  // 1-based, 0 when empty
  void moveBy(int n);

  int fieldCount() const { return int(fields_.size()); }
  Field& field(int i);
  Field& fieldByName(const QString& name);  // DbError FieldNotFound
  Field* findField(const QString& name);
  QStringList fieldNames() const;

  QVariant fieldValue(int index) const override;
  void setFieldValue(int index, const QVariant& value) override;

  int addListener(DataListeners::Listener l) { return listeners_.add(std::move(l)); }
  void removeListener(int id) { listeners_.remove(id); }

 private:
  void requireActive() const;
  Connection* conn_;
  QString sql_;
  bool paramCheck_ = true;
  Params params_;
  ResultSet rs_;
  std::deque<Field> fields_;
  bool active_ = false;
  int pos_ = -1;
  bool eof_ = true;
  bool bof_ = true;
  DataListeners listeners_;
};

}  // namespace vd
