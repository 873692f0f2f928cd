/*
 * Carries out SqlLink calls on one Firebird connection, opened by the constructor and replaced by
 * reopen().
 */
#include "util/fblink.h"

namespace vd::util {

FbLink::FbLink(FirebirdParams params) : params_(std::move(params)), conn_(openFirebird(params_)) {}

Connection& FbLink::connection() {
  return *conn_;
}

void FbLink::exec(const QString& sql, const QVariantList& params) {
  conn_->execPositional(sql, params);
}

QList<QVariantList> FbLink::query(const QString& sql, const QVariantList& params) {
  return conn_->selectPositional(sql, params).rows;
}

void FbLink::begin() {
  conn_->startTransaction();
}

void FbLink::commit() {
  conn_->commit();
}

void FbLink::rollback() {
  conn_->rollback();
}

bool FbLink::inTransaction() const {
  return conn_->inTransaction();
}

// Uncommitted work is rolled back, not kept. Callers must fetch connection() again afterwards,
// since conn_ is replaced by a newly opened one.
void FbLink::reopen() {
  if (conn_->inTransaction()) conn_->rollback();
  conn_.reset();
  conn_ = openFirebird(params_);
}

}  // namespace vd::util
