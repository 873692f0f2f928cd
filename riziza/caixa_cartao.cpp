/*
 * Prints the cash register's non-fiscal receipt and takes its card payment by tying the card
 * component to the printer, the message panels and the exchange's own logic. The constructor
 * installs the event handlers, so they are in place before a transaction can start. The plain
 * receipt is a single printer command; the card receipt is opened and registered first, then
 * charged, paid, closed and completed with its vouchers. Handlers and receipt code share the open
 * receipt's number, the withdrawals and the flags in logica, and a failure flag set by a handler
 * turns the receipt's result to false. Printer commands inside events are mostly answered with 1
 * or 0, while those of the receipt itself are retried after a reconnection.
 */
#include "riziza/caixa_cartao.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>

#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/devices/orbeecf.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_inicio.h"
#include "riziza/ecf_virtual.h"
#include "riziza/orbe_formas.h"
#include "riziza/orbefuncoes.h"
#include "riziza/tef_dialogos.h"
#include "riziza/tef_sitef.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"
#include "shared/dispositivos.h"

namespace riziza {

namespace {

using namespace vd::devices;

// Serves both as the start of the receipt's observation and as the text passed when the receipt is
// closed.
const QString kRecebimento = QStringLiteral("IMPRESSAO DE RECEBIMENTO");

bool virtualNaoFiscal(TFVendaRiziza& v) {
  return v.devices.orbe->propriedades.ecfVirtual;
}

QString erroDe(const std::exception& e) {
  return QString::fromLocal8Bit(e.what());
}

// A printer command repeated until it goes through or the operator gives the printer up (false). A printer
// that answers again but keeps refusing the command is given up after a few tries, its cards undone, instead
// of being asked forever.
template <typename F>
bool comRecuperacao(TFVendaRiziza& v, const QString& coo, OrbeTEFD* tef, F comando,
                    const std::function<void(const QString&)>& erro = {}) {
  constexpr int kTentativas = 3;
  // The command runs at most three times: after a failure on try 1 or 2 and a good reconnection it
  // is repeated, and after the third failure the function returns false even though the printer
  // answers again.
  for (int tentativa = 1;; ++tentativa) {
    try {
      comando();
      return true;
    } catch (const std::exception& e) {
      if (erro) erro(erroDe(e));
      // True here means the operator gave up. ReconectaECF has then already undone the cards
      // pending on coo, so nothing is left to undo before returning.
      if (UOrbeFuncoes::ReconectaECF(v, coo, tef)) return false;
      if (tentativa >= kTentativas) {
        if (tef && tef->QuantidadeTransacoesPendentes(coo) > 0) tef->CancelarTransacoesPendentes();
        return false;
      }
    }
  }
}

}  // namespace

// Keeps a reference to the sale form, which must outlive this object. The component is built on
// the client the sale already uses, with the register's own card settings.
CartaoCaixa::CartaoCaixa(TFVendaRiziza& venda, QObject* dono) : QObject(dono), v_(venda) {
  // The register's component and the sale's talk to the one card client of the workstation.
  tef_ = ComponenteSiTef(SiTefVenda::de(venda).tef().Cliente(), venda.orbeSetup.sitefCaixa);
  // The handlers capture this object, which also owns the component that holds them.
  liga();
}

CartaoCaixa::~CartaoCaixa() = default;

// A client that is already started is not started again, so repeated calls are cheap, but the pin
// pad's standard message is set on each successful call.
bool CartaoCaixa::Inicializa() {
  if (!tef_->Inicializado() && !IniciaClienteSiTef(*tef_)) return false;
  MensagemPadraoPinPad(v_, *tef_);
  return true;
}

// Answers as text. The subtotal is what is still to be paid: with a subtotal of 100, 30 already
// paid and a withdrawal of 20, logica.SubtotalECF receives 90. Once the payment is registered the
// answer is "0", and an empty text means the printer could not be read.
QString CartaoCaixa::InfoECF(InfoECFTEF pergunta) {
  OrbeECF& ecf = *v_.devices.orbe;
  switch (pergunta) {
    case InfoECFTEF::SubTotal: {
      if (logica.PagamentoRegistrado) return QStringLiteral("0");
      double subtotal = 0;
      try {
        // One model takes the amount from ValorDigitado instead of asking the printer; without
        // that callback the amount is 0.
        subtotal = ecf.propriedades.modelo == kModeloOrbeSweda ? (ValorDigitado ? ValorDigitado() : 0)
                                                               : ecf.Subtotal() - ecf.TotalPago();
      } catch (const std::exception&) {
        return {};  // unknown: the payment itself tells
      }
      return logica.SubtotalECF(subtotal + SaqueSubtotal);
    }
    case InfoECFTEF::EstadoECF: {
      // The letter derived from the printer's state comes first; the active flag decides between
      // the two fallback letters only when there is none.
      const QString letra = LetraEstadoECF(ecf);
      if (!letra.isEmpty()) return letra;
      return ecf.Ativo() ? QStringLiteral("O") : QStringLiteral("L");
    }
    case InfoECFTEF::TotalAPagar:
      break;
  }
  return QStringLiteral("0");
}

// The withdrawals are accumulated with += during payment, so a leftover from the previous receipt
// would be added to the next one. A leftover paid flag would likewise make InfoECF answer "0" as
// the subtotal.
void CartaoCaixa::novoRecebimento() {
  SaqueAcumulado = SaqueSubtotal = 0;
  logica.FalhaTEF = logica.PagamentoRegistrado = false;
  Recarga = false;
}

// Turns an exception into the 1 or 0 the component's events expect, without retrying or showing a
// message. Statements of the command after the one that threw are skipped.
template <typename F>
int CartaoCaixa::naImpressora(F comando) {
  try {
    comando();
    return 1;
  } catch (const std::exception&) {
    return 0;
  }
}

// Printers that report FiscNET get the line spacing set before the feed; the others just feed.
void CartaoCaixa::avancaLinhas(int linhas) {
  OrbeECF& ecf = *v_.devices.orbe;
  if (ecf.FiscNET()) ecf.SetLinhasEntreCupons(linhas);
  ecf.PulaLinhas(linhas);
}

// The virtual printer cuts partially; the others as the guillotine is set.
void CartaoCaixa::corta() {
  if (virtualNaoFiscal(v_))
    v_.devices.orbe->CortaPapel(true);
  else
    UOrbeFuncoes::AcionaGuilhotina(v_);
}

// The handlers find the printer through the sale form at the moment of the event rather than
// keeping the one present when they were installed.
void CartaoCaixa::liga() {
  OrbeTEFD& t = *tef_;
  auto ecf = [this]() -> OrbeECF& { return *v_.devices.orbe; };
  // A reference, not a copy: the handlers read the settings as they stand when the event comes.
  const ConfiguracaoOrbe& cfg = v_.orbeSetup;

  t.OnBloqueiaMouseTeclado = [](bool bloqueia) { bloqueia ? vd::inputGate().block() : vd::inputGate().unblock(); };

  t.OnExibeMenu = [this](const QString& titulo, const QStringList& opcoes, int& item, bool& voltar) {
    const TefCaixa::EscolhaMenu e = logica.ExibeMenu(titulo, opcoes);
    item = e.indice;
    voltar = e.voltar;
  };
  t.OnObtemCampo = [this](const QString& titulo, int minimo, int maximo, int tipo, int operacao, QString& resposta,
                          bool& digitado, bool& voltar) {
    const TefCaixa::Campo c = logica.ObtemCampo({titulo, minimo, maximo, tipo, operacao}, resposta);
    resposta = c.resposta;
    digitado = c.digitado;
    voltar = c.voltar;
  };
  // The request is passed to logica as a message it may change, and its fields are copied back. A
  // change to the header would not return to the component.
  t.OnAntesFinalizarRequisicao = [this](const QString& cabecalho, QMap<QString, QString>& informacoes) {
    MensagemTef r{cabecalho, informacoes};
    logica.AntesFinalizarRequisicao(r);
    informacoes = r.informacoes;
  };

  // The two messages that wait for an answer unblock the input first, since the operator could not
  // reply otherwise, and they alone set resultado. The others change the panel texts, and the
  // panels are refreshed after either kind.
  t.OnExibeMsg = [this](OperacaoMensagemTEF op, const QString& mensagem, int& resultado) {
    switch (op) {
      case OperacaoMensagemTEF::OK:
        vd::inputGate().unblock();
        vd::messageBox(mensagem, vd::applicationTitle(), vd::BoxIcon::Information);
        resultado = vd::mrOk;
        break;
      case OperacaoMensagemTEF::YesNo:
        vd::inputGate().unblock();
        resultado = ::funcoes::PerguntaSimNao(vd::applicationTitle(), mensagem) ? vd::mrYes : vd::mrNo;
        break;
      case OperacaoMensagemTEF::ExibirMsgOperador:
        paineis.Operador = mensagem;
        break;
      case OperacaoMensagemTEF::DestaqueVia:
        paineis.destacaVia(mensagem);
        break;
      case OperacaoMensagemTEF::RemoverMsgOperador:
        paineis.Operador.clear();
        break;
      case OperacaoMensagemTEF::ExibirMsgCliente:
        paineis.Cliente = mensagem;
        break;
      case OperacaoMensagemTEF::RemoverMsgCliente:
        paineis.Cliente.clear();
        break;
    }
    paineis.mostra();
  };
  t.OnInfoECF = [this](InfoECFTEF pergunta, QString& resposta) { resposta = InfoECF(pergunta); };

  // The lambda reports through retorno whether the printer took the whole command. The feeds and
  // cuts belong to it, so a failed cut after a good close also gives 0.
  t.OnComandaECF = [this, ecf, &cfg](OperacaoECFTEF op, int& retorno) {
    retorno = naImpressora([&] {
      switch (op) {
        case OperacaoECFTEF::AbreGerencial:
          ecf().AbreRelatorioGerencial(0);
          break;
        case OperacaoECFTEF::FechaGerencial:
        case OperacaoECFTEF::FechaVinculado:
          if (op == OperacaoECFTEF::FechaGerencial)
            ecf().FechaRelatorio();
          else
            ecf().FechaCupomVinculado();
          // On the virtual printer closing a voucher feeds and cuts here just for a top-up; on
          // other printers the guillotine is operated after either close.
          if (virtualNaoFiscal(v_) && Recarga) {
            ecf().PulaLinhas(cfg.LinhasEntreCupomECFNaoFiscal);
            ecf().CortaPapel(true);
          } else if (!virtualNaoFiscal(v_)) {
            UOrbeFuncoes::AcionaGuilhotina(v_);
          }
          break;
        case OperacaoECFTEF::PulaLinhas:
          if (virtualNaoFiscal(v_))
            ecf().PulaLinhas(cfg.LinhasEntreCupomECFNaoFiscal);
          else
            avancaLinhas(cfg.LinhasEntreCupons);
          // ViaAtual was set when the copy was printed, so the paper is cut after the first copy
          // to separate it from what follows.
          if (ViaAtual == 1) corta();
          vd::sleeper().sleepMs(200);
          break;
        case OperacaoECFTEF::SubTotalizaCupom:
          ecf().SubtotalizaNaoFiscal(0, QString());
          break;
        case OperacaoECFTEF::FechaCupom:
          ecf().FechaNaoFiscal(kRecebimento, 0);
          if (virtualNaoFiscal(v_)) ecf().PulaLinhas(cfg.LinhasEntreCupomECFNaoFiscal);
          break;
        case OperacaoECFTEF::CancelaCupom:
          // Set before the command, so the failure is remembered even if the printer refuses to
          // cancel; recebimentoCartao then returns false although the vouchers went through.
          logica.FalhaTEF = true;
          ecf().CancelaNaoFiscal();
          if (ecf().FiscNET()) avancaLinhas(cfg.LinhasEntreCupons);
          corta();
          break;
        // Nothing is sent to the printer, and the component gets 1 as for a command that
        // succeeded.
        case OperacaoECFTEF::ImprimePagamentos:
          break;
      }
    });
    // On the virtual printer the operator tells whether the voucher came out right; not printed or to be
    // printed again makes the print fail.
    const bool fecha = op == OperacaoECFTEF::FechaGerencial || op == OperacaoECFTEF::FechaVinculado;
    // The question is asked only after a close that succeeded. Answers N and R change the result
    // to 0; another answer leaves it at 1.
    if (fecha && retorno == 1 && virtualNaoFiscal(v_)) {
      vd::inputGate().unblock();
      TFConfirmacaoTEF d(&v_, Recarga, true);
      vd::dialogHost().exec(d);
      const QString r = d.Resposta();
      if (r == u"N" || r == u"R") retorno = 0;
    }
  };

  t.OnComandaECFPagamento = [this, ecf](const QString& indice, double valor, int& retorno) {
    const QString estado = ::funcoes::EstadoECF();
    // The receipt is subtotalled before its first payment. When the state already reads as payment
    // a second subtotal is skipped, and when it cannot be read the payment is tried directly.
    if (estado != u"Pagamento" && estado != u"Falha ao ler") {
      try {
        // The number tells the recovery which document's pending cards to undo. If it cannot be
        // read, the number stored earlier stays in use.
        COOAtual = ecf().NumCupom();
      } catch (const std::exception&) {
      }
      comRecuperacao(v_, COOAtual, tef_.get(), [&] { ecf().SubtotalizaNaoFiscal(0, QString()); });
    }
    // When the component pays by itself, the card's withdrawal is added here. For a first card of
    // 100 with a withdrawal of 50, both totals become 50 and the printer registers a payment of
    // 150.
    if (tef_->AutoEfetuarPagamento) {
      const RespostaTEF* r = tef_->RespostaAtual();
      if (r && r->saque != 0) {
        SaqueAcumulado += r->saque;
        SaqueSubtotal += r->saque;
      }
    }
    retorno = naImpressora([&] { ecf().EfetuaPagamentoNaoFiscal(indice, valor + SaqueAcumulado, TextoRecebimento, true); });
    // From here on InfoECF reports nothing left to pay.
    if (retorno == 1) logica.PagamentoRegistrado = true;
  };

  t.OnComandaECFAbreVinculado = [this, ecf, &cfg](const QString&, const QString& indice, double, int& retorno) {
    retorno = naImpressora([&] {
      // A SAT station switches to the virtual printer and prints the voucher as a managerial
      // report. The switch has to come first, because ecf() then looks the printer up again. Other
      // stations open a voucher linked to the payment form.
      if (v_.estacao().ModeloImpressora == u"SAT") {
        UOrbeFuncoes::AtivaECFVirtual(v_);
        ecf().AbreRelatorioGerencial(cfg.CodigoGerencial);
      } else {
        ecf().AbreCupomVinculado(indice);
      }
    });
  };

  t.OnComandaECFImprimeVia = [this, ecf](TipoRelatorioTEF tipo, int via, const QStringList& linhas, int& retorno) {
    // Stored before the lines are printed, because the feed event that follows uses it to decide
    // on the cut. A refused line ends the copy and gives 0.
    ViaAtual = via;
    retorno = naImpressora([&] {
      for (const QString& l : linhas)
        tipo == TipoRelatorioTEF::Gerencial ? ecf().LinhaRelatorioGerencial(l) : ecf().LinhaCupomVinculado(l);
    });
  };

  t.OnDepoisConfirmarTransacoes = [this](const std::vector<RespostaTEF>& confirmadas) {
    std::vector<MensagemTef> respostas;
    for (const RespostaTEF& r : confirmadas) {
      // The last card transaction, as the sale's voucher and receipt prints read it.
      v_.dev.RedeTEF = r.rede;
      v_.dev.NSUTEF = r.nsu;
      v_.dev.ValorTEF = vd::formatFloat(u"###,###,##0.00", r.total);
      respostas.push_back({r.header, r.informacoes});
    }
    // The logic receives the confirmed transactions together, after the loop, in the order the
    // component gave them. The input is released and the panels are hidden afterwards.
    logica.DepoisConfirmarTransacoes(respostas);
    vd::inputGate().unblock();
    paineis.esconde(false);
  };

  // Before a transaction is undone the printer is brought where the component can print the undo.
  t.OnAntesCancelarTransacao = [ecf](const RespostaTEF&) {
    try {
      // An open sale, payment or non-fiscal document is cancelled and an open report is closed. An
      // idle printer, or one whose state is not known, is left alone, and other states go through
      // the printer's own error correction.
      switch (ecf().Estado()) {
        case EstadoOrbe::Venda:
        case EstadoOrbe::Pagamento:
        case EstadoOrbe::NaoFiscal:
          ecf().CancelaCupom();
          break;
        case EstadoOrbe::Relatorio:
          ecf().FechaRelatorio();
          break;
        case EstadoOrbe::NaoInicializada:
        case EstadoOrbe::Desconhecido:
        case EstadoOrbe::Livre:
          break;
        default:
          ecf().CorrigeEstadoErro(false);
      }
    } catch (const std::exception&) {
      // What cannot be put right now is read again once the transactions are undone.
    }
  };

  t.OnDepoisCancelarTransacoes = [this, ecf, &cfg](const std::vector<RespostaTEF>&) {
    // The printer gets five seconds and a wait for it to come online before its state is read. The
    // loop then reads every two seconds until it succeeds or the operator gives up reconnecting.
    // ReconectaECF gets no component here, because the transactions are already undone and must
    // not be undone again.
    vd::sleeper().sleepMs(5000);
    UOrbeFuncoes::AguardaECFEmLinha(v_, 3);
    EstadoOrbe estado = EstadoOrbe::Desconhecido;
    bool lido = false;
    do {
      vd::sleeper().sleepMs(2000);
      try {
        estado = ecf().Estado();
        lido = true;
      } catch (const std::exception&) {
      }
    } while (!lido && !UOrbeFuncoes::ReconectaECF(v_, COOAtual, nullptr));
    // The operator gave up, so there is no state to act on; ReconectaECF has already released the
    // input.
    if (!lido) return;
    // Used when a document is still open after the undo: the receipt is marked as failed first.
    // The closing command and the feed are guarded separately, so a refusal of one does not
    // prevent the next step.
    const auto encerra = [&](const std::function<void()>& comando) {
      logica.FalhaTEF = true;
      naImpressora(comando);
      if (ecf().FiscNET()) naImpressora([&] { avancaLinhas(cfg.LinhasEntreCupons); });
      UOrbeFuncoes::AcionaGuilhotina(v_);
      paineis.esconde(false);
    };
    switch (estado) {
      case EstadoOrbe::Venda:
      case EstadoOrbe::Pagamento:
      case EstadoOrbe::NaoFiscal:
        encerra([&] { ecf().CancelaNaoFiscal(); });
        break;
      case EstadoOrbe::Relatorio:
        encerra([&] { ecf().CancelaCupom(); });
        break;
      case EstadoOrbe::RequerX:
        encerra([&] { ecf().FechaRelatorio(); });
        break;
      // Nothing was left open on the printer, so the failure flag is not touched.
      case EstadoOrbe::Livre:
        paineis.esconde(false);
        break;
      default:
        break;
    }
    vd::inputGate().unblock();
  };
}

namespace UOrbeFuncoes {

// Blocks while it works and returns true on giving up, the reverse of comRecuperacao. An
// unconfigured model counts as given up at once, without a question, and also undoes the pending
// cards.
bool ReconectaECF(TFVendaRiziza& venda, const QString& coo, OrbeTEFD* tef) {
  OrbeECF& ecf = *venda.devices.orbe;
  bool desistiu = false;
  if (ecf.propriedades.modelo < kPrimeiroModeloOrbe || ecf.propriedades.modelo > kUltimoModeloOrbe) {
    vd::inputGate().unblock();
    vd::messageBox(QStringLiteral("Nenhum modelo de Impressora configurado !\rExecute o programa EcfSetup"),
                   QStringLiteral("VENDRINO"), vd::BoxIcon::Information);
    desistiu = true;
  } else {
    for (;;) {
      vd::inputGate().block();
      try {
        // The printer is closed and opened again, and its state is read as proof that it answers.
        // An exception in these steps leads to the question, with the input unblocked so it can be
        // answered.
        ecf.Desativar();
        ecf.Ativar();
        ecf.Estado();
        ::funcoes::AtualizaMensagemECF();
        break;
      } catch (const std::exception&) {
        ecf.Desativar();
        vd::inputGate().unblock();
        if (!::funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"),
                                       QStringLiteral("Impressora não responde.\rDeseja tentar novamente ?"))) {
          desistiu = true;
          break;
        }
      }
    }
  }
  vd::inputGate().unblock();
  // The pause comes after giving up as well as after success, before the undo or the caller's next
  // command.
  vd::sleeper().sleepMs(2500);
  // Cards taken on a document the printer never finished are undone.
  if (desistiu && tef && tef->QuantidadeTransacoesPendentes(coo) > 0) tef->CancelarTransacoesPendentes();
  return desistiu;
}

namespace {

// The receipt totaliser's code as the printer model takes it: the configured one, or on the virtual printer its
// own "RECEBIMENTO" (programmed on first use and kept for the next receipts).
QString codigoNaoFiscal(TFVendaRiziza& v) {
  // The code found for the virtual printer overwrites the setting in memory, so later readers of
  // orbeSetup see it too.
  if (virtualNaoFiscal(v))
    v.orbeSetup.CodNaoFiscal = LocalizaComprovanteNaoFiscal(v, QStringLiteral("RECEBIMENTO"), QStringLiteral("+"));
  // A missing or negative code becomes 1. Models 12 and 13 take the plain number, so 5 is sent as
  // "5"; the others take at least two digits, "05", while 123 stays "123".
  const int codigo = v.orbeSetup.CodNaoFiscal > 0 ? v.orbeSetup.CodNaoFiscal : 1;
  const int modelo = v.orbeSetup.ModeloECF;
  return modelo == 12 || modelo == 13 ? QString::number(codigo) : QStringLiteral("%1").arg(codigo, 2, 10, QChar(u'0'));
}

// The panels are hidden and the input released before the message appears.
void erroNaoFiscal(CartaoCaixa& c, const std::exception& e) {
  c.paineis.esconde(true);
  vd::inputGate().unblock();
  ::funcoes::MensagemSistema(QStringLiteral("Erro na impressão do cupom não fiscal: ") + erroDe(e));
}

// The two receipts differ in the separator before the register: a space for a card, a carriage
// return for the plain one. With "07" in panel 1 and "12" in panel 3, a card receipt reads
// "IMPRESSAO DE RECEBIMENTO Caixa: 07 Op: 12".
QString textoRecebimento(TFVendaRiziza& v, bool cartao) {
  return kRecebimento + (cartao ? QStringLiteral(" ") : QStringLiteral(" \r")) + QStringLiteral("Caixa: ") +
         v.panel(1) + QStringLiteral(" Op: ") + v.panel(3);
}

bool recebimentoSimples(TFVendaRiziza& v, CartaoCaixa& c, vd::Currency valor, const QString& cobranca) {
  OrbeECF& ecf = *v.devices.orbe;
  c.TextoRecebimento = textoRecebimento(v, false);
  // The virtual printer gets the amount and the collection form inside the text, with the parts
  // separated by bars.
  if (virtualNaoFiscal(v))
    c.TextoRecebimento = u'|' + c.TextoRecebimento + QStringLiteral("|Valor...: R$ ") +
                         vd::formatCurr(u"0.00", valor) + QStringLiteral("|Cobrança: ") + cobranca + u'|';
  try {
    // The amount is rounded to cents before it becomes a double. There is no retry: a refusal is
    // shown and gives false.
    ecf.NaoFiscalCompleto(codigoNaoFiscal(v), valor.rounded(2).toDouble(), c.FormaPagamentoECF, c.TextoRecebimento,
                          0);
    AvancaFiscNET(v);
    AcionaGuilhotina(v);
    return true;
  } catch (const std::exception& e) {
    erroNaoFiscal(c, e);
    return false;
  }
}

bool recebimentoCartao(TFVendaRiziza& v, CartaoCaixa& c, vd::Currency valor) {
  OrbeECF& ecf = *v.devices.orbe;
  OrbeTEFD& tef = c.tef();
  c.TextoRecebimento = textoRecebimento(v, true);
  QString codigo;
  try {
    // Found before the receipt is opened, so a failure here leaves nothing on the printer to
    // cancel.
    codigo = codigoNaoFiscal(v);
  } catch (const std::exception& e) {
    erroNaoFiscal(c, e);
    return false;
  }
  const auto erro = [](const QString& m) { ::funcoes::MensagemSistema(m); };
  QString coo;
  // A card is never charged for a receipt the printer did not open and register.
  const bool aberto =
      comRecuperacao(v, coo, &tef, [&] {
        // comRecuperacao holds coo by reference: it is empty while the receipt is being opened and
        // carries the new number for every later recovery.
        ecf.AbreNaoFiscal({}, {}, {});
        coo = ecf.NumCupom();
      }) &&
      comRecuperacao(v, coo, &tef, [&] { ecf.RegistraItemNaoFiscal(codigo, valor.rounded(2).toDouble(), c.TextoRecebimento); },
                     erro);
  ::funcoes::AtualizaMensagemECF();
  if (!aberto) {
    vd::inputGate().unblock();
    try {
      // Opening may have worked and registering failed, so the receipt is cancelled only if the
      // printer says one is open. A failure here is swallowed, as the result is false either way.
      if (ecf.Estado() == EstadoOrbe::NaoFiscal) ecf.CancelaNaoFiscal();
    } catch (const std::exception&) {
    }
    return false;
  }
  // Set before the transaction, because the handlers may need the number for a recovery while it
  // runs.
  c.COOAtual = coo;
  if (!tef.Transacao(0, c.FormaPagamentoECF, valor.toDouble(), ecf.NumCupom(), vd::clock().now().date())) {
    // Declined or given up: the receipt goes, unless the undo already took it.
    vd::inputGate().unblock();
    c.paineis.esconde(true);
    // The state is read again because the undo handlers may already have cancelled the receipt,
    // and a second cancel would then meet no open document.
    const EstadoOrbe e = ecf.Estado();
    if (e == EstadoOrbe::NaoFiscal || e == EstadoOrbe::Pagamento) {
      ecf.CancelaNaoFiscal();
      if (ecf.FiscNET()) {
        ecf.SetLinhasEntreCupons(v.orbeSetup.LinhasEntreCupons);
        ecf.PulaLinhas(v.orbeSetup.LinhasEntreCupons);
      }
      AcionaGuilhotina(v);
    }
    return false;
  }
  // The component did not pay by itself, so the payment is made here. The state is read on each
  // try, so a receipt that an earlier try already subtotalled is not subtotalled again. A refusal
  // comes back as false and is turned into an exception to make comRecuperacao retry it.
  if (!tef.AutoEfetuarPagamento) {
    bool pago = false;
    comRecuperacao(v, coo, &tef, [&] {
      if (ecf.Estado() == EstadoOrbe::NaoFiscal) ecf.SubtotalizaNaoFiscal(0, QString());
      pago = tef.ECFPagamento(c.FormaPagamentoECF, valor.toDouble());
      if (!pago) throw FiscalPrinterError("pagamento recusado");
    });
    if (!pago) {
      tef.CancelarTransacoesPendentes();
      return false;
    }
    c.logica.PagamentoRegistrado = true;
  }
  // A close refused by the component is retried the same way. If the receipt still reads as open
  // afterwards, it is closed directly on the printer.
  if (!tef.AutoFinalizarCupom) {
    comRecuperacao(v, coo, &tef, [&] {
      if (!tef.FinalizarCupom()) throw FiscalPrinterError("comprovante não fechado");
    });
    if (::funcoes::EstadoECF() == u"Nao Fiscal" || ::funcoes::EstadoECF() == u"Pagamento")
      comRecuperacao(v, coo, &tef, [&] { ecf.FechaNaoFiscal(kRecebimento, 0); });
  }
  // A receipt the printer did not close cannot keep the card.
  if (ecf.Estado() != EstadoOrbe::Livre) {
    tef.CancelarTransacoesPendentes();
    return false;
  }
  if (!tef.AutoEfetuarPagamento) {
    if (v.orbeSetup.LinhasEntreCupomECFNaoFiscal > 0) ecf.PulaLinhas(v.orbeSetup.LinhasEntreCupomECFNaoFiscal);
    AcionaGuilhotina(v);
  }
  // Vouchers that printed are not enough: a cancelled document in one of the handlers sets
  // FalhaTEF, and the receipt then counts as failed.
  if (tef.ImprimirTransacoesPendentes()) return !c.logica.FalhaTEF;
  // The card was undone with its voucher: the receipt it paid is void too.
  try {
    ecf.CancelaNaoFiscal();
  } catch (const std::exception& e) {
    ::funcoes::MensagemSistema(QStringLiteral("Erro na impressão do cupom não fiscal: ") + erroDe(e));
  }
  return false;
}

}  // namespace

bool ImprimeNaoFiscal(TFVendaRiziza& venda, CartaoCaixa& cartao, ModoNaoFiscal modo, vd::Currency valor,
                      const QString& cobranca) {
  // cobranca is used by the plain receipt alone; the card receipt ignores it.
  return modo == ModoNaoFiscal::Recebimento ? recebimentoSimples(venda, cartao, valor, cobranca)
                                            : recebimentoCartao(venda, cartao, valor);
}

}  // namespace UOrbeFuncoes
}  // namespace riziza
