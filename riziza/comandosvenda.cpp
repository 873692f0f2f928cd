/*
 * Turns one connection's statement cache on and off: mantem switches it on and restarts a
 * single-shot timer, whose timeout runs libera, the same release a caller can ask for.
 */
#include "riziza/comandosvenda.h"

#include "platform/data/connection.h"

namespace riziza {

ComandosVenda::ComandosVenda(QObject* parent) : QObject(parent) {
  ocioso_.setSingleShot(true);
  ocioso_.setInterval(kOciosoMs);
  connect(&ocioso_, &QTimer::timeout, this, [this] { libera(); });
}

void ComandosVenda::mantem(const std::shared_ptr<vd::Connection>& conexao) {
  // One connection at most keeps a cache here, so the previous one is set to 0 before another
  // takes its place.
  if (auto anterior = conexao_.lock(); anterior && anterior != conexao) anterior->setStatementCache(0);
  conexao_ = conexao;
  if (conexao && conexao->statementCache() != kComandos) conexao->setStatementCache(kComandos);
  ocioso_.start();
}

void ComandosVenda::libera() {
  ocioso_.stop();
  if (auto c = conexao_.lock()) c->setStatementCache(0);
  conexao_.reset();
}

bool ComandosVenda::mantendo() const {
  const auto c = conexao_.lock();
  return c && c->statementCache() > 0;
}

}  // namespace riziza
