/*
 * Plays a SiTef client from scripts, so the dialogue, approval and settlement can be exercised
 * without a card network. Transacao takes the oldest script, walks its steps through the dialogue
 * callbacks and, on approval, stores the reply in transacoes_ as pending. Confirma and Desfaz
 * later find that entry by its nsu and move it to its final state. Each call leaves lines in the
 * trace when a log name is set.
 */
#include "platform/devices/sitefemulado.h"

#include <QFile>

#include "platform/core/cp1252.h"
#include "platform/core/paths.h"

namespace vd::devices {

// A name with a slash is used as a path; a bare one goes through programFile. Callers test for an
// empty name first.
QString EmulatedSiTef::arquivoLog() const {
  return log_.contains(u'/') ? log_ : vd::programFile(log_);
}

// The file is opened in append mode and closed for each line, so earlier lines stay. A file that
// cannot be opened is ignored and the call being traced goes on.
void EmulatedSiTef::registra(const QString& linha) {
  if (log_.isEmpty()) return;
  QFile f(arquivoLog());
  if (f.open(QIODevice::Append)) f.write(cp1252::encode(linha + QStringLiteral("\r\n")));
}

bool EmulatedSiTef::Inicializar(const QString& codigoLoja, const QString& endereco, const QString& terminal) {
  // With falhasInicializar at 2 the next two calls fail and the third succeeds, unless
  // recusaInicializar is set. A failed call also ends an earlier successful start.
  const bool falha = recusaInicializar || falhasInicializar > 0;
  if (falhasInicializar > 0) --falhasInicializar;
  inicializado_ = !falha;
  erro_ = falha ? QStringLiteral("Servidor SiTef %1 não respondeu.").arg(endereco) : QString();
  registra(QStringLiteral("Inicializar loja %1 servidor %2 terminal %3: %4")
               .arg(codigoLoja, endereco, terminal, inicializado_ ? QStringLiteral("OK") : QStringLiteral("falha")));
  return inicializado_;
}

bool EmulatedSiTef::DefineMensagemPermanentePinPad(const QString& mensagem) {
  registra(QStringLiteral("Mensagem permanente do PinPad: ") + mensagem);
  if (!inicializado_) return false;
  pinPad_ = mensagem;
  return true;
}

QString EmulatedSiTef::Descricao() const {
  QString d = QStringLiteral("cliente SiTef EMULADO (treinamento, nenhum cartão é cobrado)");
  if (!log_.isEmpty()) d += QStringLiteral(" - registro em ") + arquivoLog();
  return d;
}

// The pointer goes into transacoes_, so it holds only until the next approval adds an entry.
EmulatedSiTef::Transacao_* EmulatedSiTef::acha(const RespostaTEF& r) {
  for (auto& t : transacoes_)
    if (t.resposta.nsu == r.nsu) return &t;
  return nullptr;
}

std::optional<RespostaTEF> EmulatedSiTef::Transacao(int funcao, double valor, const QString& documento,
                                                    const QDate& data, DialogoTEF& dialogo) {
  Roteiro r;
  if (!roteiros_.empty()) {
    r = roteiros_.front();
    // Removed before it is played, so a script declined or given up is not repeated.
    roteiros_.erase(roteiros_.begin());
  }
  registra(QStringLiteral("Transacao funcao %1 valor %2 documento %3 data %4")
               .arg(funcao)
               .arg(valor, 0, 'f', 2)
               .arg(documento, data.toString(QStringLiteral("yyyyMMdd"))));
  QStringList respostas;
  for (const Passo& p : r.passos) {
    if (p.tipo == Passo::Tipo::Mensagem) {
      registra(QStringLiteral("Mensagem: ") + p.titulo);
      if (dialogo.mensagem) dialogo.mensagem(p.titulo);
      continue;
    }
    bool voltar = false;
    if (p.tipo == Passo::Tipo::Menu) {
      int item = -1;
      if (dialogo.menu) dialogo.menu(p.titulo, p.opcoes, item, voltar);
      registra(QStringLiteral("Menu %1: opcao %2").arg(p.titulo).arg(item));
      // Item is a zero-based index into the options. Without a menu callback it stays -1, which
      // ends the transaction like an operator going back.
      if (voltar || item < 0 || item >= p.opcoes.size()) {
        registra(QStringLiteral("Transacao interrompida pelo operador"));
        return std::nullopt;
      }
      respostas << p.opcoes[item];
      continue;
    }
    QString resposta;
    bool digitado = false;
    if (dialogo.campo) dialogo.campo(p.titulo, p.minimo, p.maximo, p.tipoCampo, p.operacao, resposta, digitado, voltar);
    // Card and password data never reach the trace: only how long it was.
    registra(QStringLiteral("Campo %1 (%2): %3")
                 .arg(p.titulo)
                 .arg(p.tipoCampo)
                 .arg(CampoSensivelTEF(p.tipoCampo) ? QStringLiteral("%1 caracteres").arg(resposta.size()) : resposta));
    // An empty answer is accepted as long as digitado is set; without a field callback it stays
    // false and the transaction ends.
    if (voltar || !digitado) {
      registra(QStringLiteral("Transacao interrompida pelo operador"));
      return std::nullopt;
    }
    respostas << resposta;
  }
  if (r.fim == Fim::Recusa) {
    registra(QStringLiteral("Transacao negada"));
    if (dialogo.mensagem) dialogo.mensagem(QStringLiteral("Transacao negada"));
    return std::nullopt;
  }
  RespostaTEF resp;
  if (funcao == 110) resp.header = QStringLiteral("ADM");
  resp.informacoes = r.informacoes;
  resp.identificacao = QString::number(transacoes_.size() + 1);
  // Six digits with leading zeros: the first approval gets "000001". Declined or abandoned
  // transactions use no number.
  resp.nsu = QStringLiteral("%1").arg(proximoNsu_++, 6, 10, QChar(u'0'));
  resp.rede = r.rede;
  resp.modalidade = r.modalidade;
  resp.total = valor;
  resp.saque = r.saque;
  resp.comprovante = r.comprovante;
  transacoes_.push_back({resp, Estado::Pendente, respostas, dialogo.requisicao});
  registra(QStringLiteral("Transacao aprovada NSU ") + resp.nsu);
  return resp;
}

void EmulatedSiTef::Confirma(const RespostaTEF& r) {
  // Only a pending entry changes, so the first of Confirma or Desfaz decides the final state; a
  // later call just adds its trace line.
  if (Transacao_* t = acha(r); t && t->estado == Estado::Pendente) t->estado = Estado::Confirmada;
  registra(QStringLiteral("Confirmada NSU ") + r.nsu);
}

void EmulatedSiTef::Desfaz(const RespostaTEF& r) {
  if (Transacao_* t = acha(r); t && t->estado == Estado::Pendente) t->estado = Estado::Desfeita;
  registra(QStringLiteral("Desfeita NSU ") + r.nsu);
}

}  // namespace vd::devices
