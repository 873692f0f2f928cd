/*
 * Runs card payments and administrative functions through a card client and settles each approved
 * reply by confirming or undoing it. Transacao appends replies to pendentes_;
 * ImprimirTransacoesPendentes prints that list, then confirms all of it or hands it to
 * CancelarTransacoesPendentes. ADM settles its own reply on the spot and leaves the list alone.
 * Questions reach the owner through optional events, which answer by reference, so the value set
 * beforehand stands when no handler is there. Inicializar has to succeed first, since Transacao
 * and ADM return false on a client not started.
 */
#include "platform/devices/sitef.h"

namespace vd::devices {

// Types are compared one by one, so 502 counts as ordinary. The emulated client relies on this
// test to log a length instead of the text typed.
bool CampoSensivelTEF(int tipoCampo) {
  // The supervisor's and the card holder's passwords, the card number, its expiry and its security code.
  return tipoCampo == 500 || tipoCampo == 501 || tipoCampo == 512 || tipoCampo == 513 || tipoCampo == 514;
}

bool OrbeTEFD::Inicializar() {
  return cliente_ && cliente_->Inicializar(CodigoLoja, EnderecoIP, NumeroTerminal);
}

bool OrbeTEFD::comanda(OperacaoECFTEF op) {
  int retorno = 1;
  if (OnComandaECF) OnComandaECF(op, retorno);
  return retorno == 1;
}

QString OrbeTEFD::info(InfoECFTEF pergunta) {
  QString r;
  if (OnInfoECF) OnInfoECF(pergunta, r);
  return r.trimmed();
}

std::optional<double> OrbeTEFD::valorInfo(InfoECFTEF pergunta) {
  QString r = info(pergunta);
  // A comma means points only group thousands: "1.234,56" becomes 1234.56, while "12.50" has no
  // comma and is read as it stands. Points go first, or the converted comma would be removed with
  // them.
  if (r.contains(u',')) r = r.remove(u'.').replace(u',', u'.');
  bool ok = false;
  const double v = r.toDouble(&ok);
  return ok ? std::optional<double>(v) : std::nullopt;
}

bool OrbeTEFD::pergunta(const QString& texto) {
  int resultado = 7;  // No, when nobody answers
  if (OnExibeMsg) OnExibeMsg(OperacaoMensagemTEF::YesNo, texto, resultado);
  return resultado == 6;
}

// The three callbacks capture this, so the dialogue must not outlive the component.
DialogoTEF OrbeTEFD::dialogo(const QString& cabecalho) {
  DialogoTEF d;
  // The operator answers with the keyboard and mouse given back; they are locked again after each answer.
  d.menu = [this](const QString& t, const QStringList& o, int& item, bool& voltar) {
    // Without a menu handler the client sees -1, no option chosen.
    item = -1;
    voltar = false;
    bloqueia(false);
    if (OnExibeMenu) OnExibeMenu(t, o, item, voltar);
    bloqueia(true);
  };
  d.campo = [this](const QString& t, int mn, int mx, int tipo, int op, QString& resp, bool& digitado, bool& voltar) {
    digitado = voltar = false;
    bloqueia(false);
    if (OnObtemCampo) OnObtemCampo(t, mn, mx, tipo, op, resp, digitado, voltar);
    bloqueia(true);
  };
  d.mensagem = [this](const QString& m) {
    int r = 0;
    if (OnExibeMsg) OnExibeMsg(OperacaoMensagemTEF::ExibirMsgOperador, m, r);
  };
  if (OnAntesFinalizarRequisicao) OnAntesFinalizarRequisicao(cabecalho, d.requisicao);
  return d;
}

bool OrbeTEFD::Transacao(int funcao, const QString& indiceECF, double valor, const QString& coo, const QDate& data) {
  if (!Inicializado()) return false;
  // Asked before the client runs, so a refusal here leaves nothing to undo. Without an answer the
  // text is empty and the payment goes on.
  if (info(InfoECFTEF::EstadoECF) == u"O") return false;
  DialogoTEF d = dialogo(QStringLiteral("CRT"));
  bloqueia(true);
  std::optional<RespostaTEF> r = cliente_->Transacao(funcao, valor, coo, data, d);
  bloqueia(false);
  if (!r) return false;
  r->indiceECF = indiceECF;
  r->coo = coo;
  // Stored before the printer payment, so the owner's payment event already finds this reply in
  // RespostaAtual.
  pendentes_.push_back(*r);
  if (AutoEfetuarPagamento && !ECFPagamento(indiceECF, valor)) {
    // Not on the printer, so not taken at all.
    const RespostaTEF desfeita = pendentes_.back();
    // Off the list before desfaz, so the cancel events no longer see it as pending.
    pendentes_.pop_back();
    desfaz({desfeita});
    return false;
  }
  return true;
}

int OrbeTEFD::QuantidadeTransacoesPendentes(const QString& coo) const {
  int n = 0;
  for (const auto& p : pendentes_) n += p.coo == coo;
  return n;
}

bool OrbeTEFD::ECFPagamento(const QString& indiceECF, double valor) {
  // Only a readable zero skips the payment; with no answer falta is empty and the event decides.
  if (const auto falta = valorInfo(InfoECFTEF::SubTotal); falta && *falta == 0) return true;
  int retorno = 1;
  if (OnComandaECFPagamento) OnComandaECFPagamento(indiceECF, valor, retorno);
  return retorno == 1;
}

bool OrbeTEFD::FinalizarCupom() {
  if (const auto falta = valorInfo(InfoECFTEF::SubTotal); falta && *falta > 0) return false;
  return comanda(OperacaoECFTEF::FechaCupom);
}

bool OrbeTEFD::imprime(const RespostaTEF& r, TipoRelatorioTEF tipo) {
  int retorno = 1;
  if (tipo == TipoRelatorioTEF::Vinculado) {
    if (OnComandaECFAbreVinculado) OnComandaECFAbreVinculado(r.coo, r.indiceECF, r.total, retorno);
  } else if (!comanda(OperacaoECFTEF::AbreGerencial)) {
    return false;
  }
  if (retorno != 1) return false;
  for (int via = 1; via <= 2; ++via) {
    retorno = 1;
    if (OnComandaECFImprimeVia) OnComandaECFImprimeVia(tipo, via, r.comprovante, retorno);
    if (retorno != 1) return false;
    if (via == 1 && !comanda(OperacaoECFTEF::PulaLinhas)) return false;
  }
  return comanda(tipo == TipoRelatorioTEF::Vinculado ? OperacaoECFTEF::FechaVinculado : OperacaoECFTEF::FechaGerencial);
}

bool OrbeTEFD::ImprimirTransacoesPendentes() {
  if (pendentes_.empty()) return true;
  for (const RespostaTEF& r : pendentes_) {
    TipoRelatorioTEF tipo = TipoRelatorioTEF::Vinculado;
    // A retry starts again from the first copy, now as a managerial report. The next transaction
    // begins as a linked voucher again.
    while (!imprime(r, tipo)) {
      if (!pergunta(QStringLiteral("Impressora não responde. Tentar imprimir novamente?"))) {
        CancelarTransacoesPendentes();
        // The list being looped over has just been emptied, so the loop must end here.
        // Transactions whose vouchers did print are undone too.
        return false;
      }
      tipo = TipoRelatorioTEF::Gerencial;
    }
  }
  // Confirming waits until every voucher is printed, because giving up on a later one undoes them
  // all.
  for (const RespostaTEF& r : pendentes_) cliente_->Confirma(r);
  const std::vector<RespostaTEF> confirmadas = std::move(pendentes_);
  pendentes_.clear();
  if (OnDepoisConfirmarTransacoes) OnDepoisConfirmarTransacoes(confirmadas);
  return true;
}

void OrbeTEFD::CancelarTransacoesPendentes() {
  if (pendentes_.empty()) return;
  const std::vector<RespostaTEF> desfeitas = std::move(pendentes_);
  pendentes_.clear();
  desfaz(desfeitas);
}

void OrbeTEFD::desfaz(const std::vector<RespostaTEF>& desfeitas) {
  for (const RespostaTEF& r : desfeitas) {
    if (OnAntesCancelarTransacao) OnAntesCancelarTransacao(r);
    cliente_->Desfaz(r);
  }
  if (OnDepoisCancelarTransacoes) OnDepoisCancelarTransacoes(desfeitas);
}

bool OrbeTEFD::ADM(const QDate& data) {
  if (!Inicializado()) return false;
  DialogoTEF d = dialogo(QStringLiteral("ADM"));
  bloqueia(true);
  std::optional<RespostaTEF> r = cliente_->Transacao(kFuncaoAdministrativa, 0, QString(), data, d);
  bloqueia(false);
  if (!r) return false;
  // Nothing to print is nothing the operator saw: undone rather than confirmed unseen.
  if (r->comprovante.isEmpty()) {
    desfaz({*r});
    return true;
  }
  while (!imprime(*r, TipoRelatorioTEF::Gerencial)) {
    if (!pergunta(QStringLiteral("Impressora não responde. Tentar imprimir novamente?"))) {
      desfaz({*r});
      // True even though undone: the client did approve it.
      return true;
    }
  }
  cliente_->Confirma(*r);
  if (OnDepoisConfirmarTransacoes) OnDepoisConfirmarTransacoes({*r});
  return true;
}

}  // namespace vd::devices
