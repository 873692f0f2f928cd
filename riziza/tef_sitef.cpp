// The sale form's answers to the Orbe TEF component's events and one SiTef card payment of the coupon.
#include "riziza/tef_sitef.h"

#include <QEvent>
#include <QLocale>
#include <QScopeGuard>

#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/inputgate.h"
#include "platform/ui/guard.h"
#include "riziza/caixa_tef.h"
#include "riziza/ecf_p.h"
#include "riziza/gravacao_p.h"
#include "riziza/orbefuncoes.h"
#include "riziza/teclasdialogo.h"
#include "riziza/tef_dialogos.h"
#include "riziza/tef_prompts.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza {

namespace {

using namespace vd::devices;

// A printer command: 1 when it went through, 0 after `falha` was told of the error.
template <typename F, typename E>
void naImpressora(int& retorno, F comando, E falha) {
  try {
    comando();
    retorno = 1;
  } catch (const std::exception& e) {
    retorno = 0;
    falha(QString::fromLocal8Bit(e.what()));
  }
}

}  // namespace

SiTefVenda& SiTefVenda::de(TFVendaRiziza& v) {
  if (auto* s = v.findChild<SiTefVenda*>(QString(), Qt::FindDirectChildrenOnly)) return *s;
  return *new SiTefVenda(v);
}

SiTefVenda::SiTefVenda(TFVendaRiziza& v) : QObject(&v), v_(v) {
  // The workstation's client; a test may bind another.
  defineCliente(v.devices.sitef);
}

void SiTefVenda::novoCupom() {
  VgTotalPagoSiTEF = SaqueTEF = TotalPagoCartoes = SaldoCupom = 0;
  ValoresCartoes.clear();
  IndiceVinculado = 0;
  ErroImpressaoTEF = PagamentoTEFEfetuado = false;
}

std::unique_ptr<OrbeTEFD> ComponenteSiTef(std::shared_ptr<ClienteSiTef> cliente, const ConfiguracaoSiTef& c) {
  auto tef = std::make_unique<OrbeTEFD>(std::move(cliente));
  tef->AutoEfetuarPagamento = c.AutoEfetuarPagamento;
  tef->AutoFinalizarCupom = c.AutoFinalizarCupom;
  tef->CodigoLoja = c.CodigoLoja;
  tef->EnderecoIP = c.EnderecoSiTef;
  tef->NumeroTerminal = c.Terminal;
  return tef;
}

void SiTefVenda::defineCliente(std::shared_ptr<ClienteSiTef> cliente) {
  tef_ = ComponenteSiTef(std::move(cliente), v_.orbeSetup.sitef);
  // Several cards pay one coupon; the register's receipts take one.
  tef_->MultiplosCartoes = v_.orbeSetup.sitef.MultiplosCartoes;
  liga();
}

QString LetraEstadoECF(OrbeECF& ecf) {
  EstadoOrbe estado = EstadoOrbe::Desconhecido;
  try {
    estado = ecf.Estado();
  } catch (const std::exception&) {
  }
  switch (estado) {
    case EstadoOrbe::Livre:
      return QStringLiteral("L");
    case EstadoOrbe::Venda:
      return QStringLiteral("V");
    case EstadoOrbe::Pagamento:
      return QStringLiteral("P");
    case EstadoOrbe::Relatorio:
      return QStringLiteral("R");
    case EstadoOrbe::NaoFiscal:
      return QStringLiteral("N");
    default:
      return {};
  }
}

QString SiTefVenda::InfoECF(InfoECFTEF pergunta) {
  OrbeECF& ecf = *v_.devices.orbe;
  // Amounts as the printer's own cents, so that a paid coupon reads exactly 0.
  auto texto = [](double x) { return vd::floatToStr(vd::Currency::fromDouble(x).rounded(2).toDouble()); };
  switch (pergunta) {
    case InfoECFTEF::SubTotal:
      try {
        // The withdrawals were paid on the printer with their cards: they are not part of what is left.
        return texto(ecf.Subtotal() - ecf.TotalPago() + SaqueTEF);
      } catch (const std::exception&) {
        return {};  // unknown: the payment itself tells
      }
    case InfoECFTEF::EstadoECF: {
      if (QString letra = LetraEstadoECF(ecf); !letra.isEmpty()) return letra;
      // A printer in any other state takes no card while a sale may still stand on it.
      QString ultimo;
      if (v_.Conexao) {
        const auto r = v_.db().selectFirst(QStringLiteral("PEDV_STATUS"),
                                           QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E ORDER BY PEDV_NUMERO DESC"),
                                           {{QStringLiteral("E"), v_.sessao().Empresa}});
        if (r) ultimo = asText(r->value(QStringLiteral("PEDV_STATUS"))).trimmed();
      }
      const bool interrompido = ultimo == u"C" || ultimo == u"V" || ultimo == u"E";
      return interrompido || ecf.Ativo() ? QStringLiteral("O") : QStringLiteral("L");
    }
    case InfoECFTEF::TotalAPagar: {
      if (ecf.propriedades.ecfVirtual) return QStringLiteral("0");
      if (!tef_->AutoEfetuarPagamento) {
        try {
          return texto(ecf.Subtotal());
        } catch (const std::exception&) {
          return {};
        }
      }
      if (!tef_->AutoFinalizarCupom) return QStringLiteral("0");
      // The sale's discount as a positive adjustment, its surcharge as a negative one; nothing more once the coupon
      // has a card or a payment of its own.
      if (tef_->MultiplosCartoes &&
          (!tef_->Pendentes().empty() || gravacao::totaisPedido(v_, v_.sale.NumeroPedido).pagamentos > 0))
        return QStringLiteral("0");
      return texto(-v_.sale.AcrescimoDescontoVenda.toDouble());
    }
  }
  return {};
}

bool SiTefVenda::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonRelease && (o == v_.lMensagemOperador || o == v_.lMensagemCliente)) {
    v_.pMensagemTEF->hide();
    v_.PAuxMensagemTEF->hide();
    return true;
  }
  return QObject::eventFilter(o, e);
}

void SiTefVenda::cancelaCupom() {
  UOrbeFuncoes::CancelaCupomECF(v_);
  TEFEncerrado = true;
  UOrbeFuncoes::AvancaFiscNET(v_);
  UOrbeFuncoes::AcionaGuilhotina(v_);
}

void ImprimeCobCartao(TFVendaRiziza& v, double total) {
  const gravacao::TotaisPedido t = gravacao::totaisPedido(v, v.sale.NumeroPedido);
  const vd::Currency valor = vd::Currency::fromDouble(TFVendaRiziza::valorCampo(v.VPedvv_Valor)).rounded(2);
  gravacao::LinhasPagamentoNaLista(v, v.VPedvv_Cobranca->currentText(), valor, t.itens, t.pagamentos == 0,
                                   valor - vd::Currency::fromDouble(total).rounded(2));
}

void SiTefVenda::liga() {
  OrbeTEFD& t = *tef_;
  OrbeECF& ecf = *v_.devices.orbe;
  paineis = {v_.PAuxMensagemTEF, v_.pMensagemTEF, v_.lMensagemOperador, v_.lMensagemCliente, {}, {}};
  v_.lMensagemOperador->installEventFilter(this);
  v_.lMensagemCliente->installEventFilter(this);

  t.OnInfoECF = [this](InfoECFTEF pergunta, QString& resposta) { resposta = InfoECF(pergunta); };
  // The acquirer's test text goes with card sales only on a homologation workstation, as on the cash screen.
  t.OnAntesFinalizarRequisicao = [](const QString& cabecalho, QMap<QString, QString>& informacoes) {
    MensagemTef requisicao{cabecalho, informacoes};
    TefCaixa().AntesFinalizarRequisicao(requisicao);
    informacoes = requisicao.informacoes;
  };

  t.OnExibeMenu = [this](const QString& titulo, const QStringList& opcoes, int& item, bool& voltar) {
    const RespostaMenuTEF m = PerguntaMenuTEF(&v_, titulo, opcoes);
    voltar = m.voltar;
    if (m.item < 0) return;
    item = m.item;
    if (item >= 0 && opcoes.value(item).toUpper().contains(QStringLiteral("RECARGA DE CELULAR"))) {
      ::funcoes::MensagemSistema(
          QStringLiteral("Operação não permitida, efetue a Recarga de Celular no módulo de Movimento de Caixa!"));
      item = -1;
    }
  };

  t.OnObtemCampo = [this](const QString& titulo, int minimo, int maximo, int tipo, int operacao, QString& resposta,
                          bool& digitado, bool& voltar) {
    const RespostaCampoTEF c = PerguntaCampoTEF(&v_, titulo, minimo, maximo, tipo, operacao, resposta);
    digitado = c.digitado;
    voltar = c.voltar;
    resposta = c.resposta;
    if (digitado && tipo == 500) {
      // A supervisor code must match the one configured; none configured, or none typed, releases nothing.
      const QString senha = v_.orbeSetup.SenhaSupervisorTEF;
      if (senha.isEmpty() || resposta.isEmpty() || resposta != senha) {
        vd::inputGate().unblock();
        ::funcoes::MensagemSistema(QStringLiteral("ATENÇÃO! Código do supervisor inválido!"));
        resposta.clear();
        voltar = true;
      }
    }
  };

  t.OnComandaECFPagamento = [this, &ecf](const QString& indice, double valorCartao, int& retorno) {
    // The withdrawal of this reply goes on the printer with its card, and only with it.
    const RespostaTEF* r = tef_->RespostaAtual();
    const double saque = tef_->AutoEfetuarPagamento && r ? r->saque : 0;
    naImpressora(
        retorno,
        [&] {
          ecf.EfetuaPagamento(indice, valorCartao + saque, QString());
          SaqueTEF += saque;
          VgTotalPagoSiTEF += valorCartao + saque;
          // Each card's linked voucher is opened for what that card put on the printer, in the order the cards came.
          ValoresCartoes << valorCartao + saque;
          PagamentoTEFEfetuado = true;
          ImprimeCobCartao(v_, VgTotalPagoSiTEF);
        },
        [](const QString&) {});
  };

  t.OnComandaECFAbreVinculado = [this, &ecf](const QString& coo, const QString& indice, double valorCartao,
                                             int& retorno) {
    // Each linked voucher opens with the next amount the cards gave, or with the amount the component passes.
    double valorVinculado = valorCartao;
    if (IndiceVinculado < ValoresCartoes.size()) valorVinculado = ValoresCartoes.at(IndiceVinculado++);
    naImpressora(
        retorno, [&] { ecf.AbreCupomVinculado(coo, indice, valorVinculado); },
        [this](const QString& m) {
          ErroImpressaoTEF = true;
          ::funcoes::MensagemSistema(m);
        });
  };

  t.OnComandaECFImprimeVia = [this, &ecf](TipoRelatorioTEF tipo, int via, const QStringList& linhas, int& retorno) {
    ViaTEF = via;
    naImpressora(
        retorno,
        [&] {
          for (const QString& l : linhas)
            tipo == TipoRelatorioTEF::Gerencial ? ecf.LinhaRelatorioGerencial(l) : ecf.LinhaCupomVinculado(l);
        },
        [this](const QString&) { ErroImpressaoTEF = true; });
  };

  // Not printed ("N") or to be printed again ("R") fails the close, so the component prints again or undoes.
  auto confirmaComprovante = [this] {
    if (tef_->OnBloqueiaMouseTeclado) tef_->OnBloqueiaMouseTeclado(false);
    vd::inputGate().unblock();
    TFConfirmacaoTEF d(&v_, AdmTEFEmAndamento, EnterMudaCampo(v_));
    vd::dialogHost().exec(d);
    const QString resposta = d.Resposta();
    if (resposta == u"N" || resposta == u"R") throw std::runtime_error(std::string());
  };

  t.OnComandaECF = [this, &ecf, confirmaComprovante](OperacaoECFTEF op, int& retorno) {
    TEFEncerrado = false;
    const bool fechamento = op == OperacaoECFTEF::FechaGerencial || op == OperacaoECFTEF::FechaVinculado;
    naImpressora(
        retorno,
        [&] {
          switch (op) {
            case OperacaoECFTEF::AbreGerencial:
              UOrbeFuncoes::FechaDocumentoAberto(v_);
              ecf.AbreRelatorioGerencial(0);
              break;
            case OperacaoECFTEF::FechaGerencial:
            case OperacaoECFTEF::FechaVinculado:
              op == OperacaoECFTEF::FechaGerencial ? ecf.FechaRelatorio() : ecf.FechaCupomVinculado();
              UOrbeFuncoes::AcionaGuilhotina(v_);
              // The virtual printer cannot tell whether the voucher came out: the operator says so.
              if (ecf.propriedades.ecfVirtual) confirmaComprovante();
              break;
            case OperacaoECFTEF::PulaLinhas:
              if (ecf.FiscNET()) ecf.SetLinhasEntreCupons(v_.orbeSetup.LinhasEntreCupons);
              ecf.PulaLinhas(v_.orbeSetup.LinhasEntreCupons);
              // The first copy is cut off for the customer.
              if (ViaTEF == 1) UOrbeFuncoes::AcionaGuilhotina(v_);
              vd::sleeper().sleepMs(200);
              break;
            case OperacaoECFTEF::SubTotalizaCupom:
              ecf.SubtotalizaCupom(0);
              break;
            case OperacaoECFTEF::FechaCupom:
              ecf.FechaCupom(ObservacaoCupom);
              break;
            case OperacaoECFTEF::CancelaCupom:
              cancelaCupom();
              break;
            case OperacaoECFTEF::ImprimePagamentos:
              break;
          }
        },
        [&](const QString& m) {
          if (fechamento) ErroImpressaoTEF = true;
          ::funcoes::MensagemSistema(QStringLiteral("Erro em OrbeTEFD1ComandaECF: ") + m);
        });
  };

  t.OnExibeMsg = [this](OperacaoMensagemTEF op, const QString& mensagem, int& resultado) {
    v_.PMsgEcfTef->setText(QStringLiteral("Mensagem ECF: ") + mensagem);
    // Whatever the message, the panel ends telling the client's state.
    const auto estado = qScopeGuard([this] { MostraEstadoSiTef(v_); });
    vd::inputGate().unblock();
    switch (op) {
      case OperacaoMensagemTEF::OK:
        vd::messageBox(mensagem, vd::applicationTitle(), vd::BoxIcon::Information);
        resultado = vd::mrOk;
        break;
      case OperacaoMensagemTEF::YesNo:
        resultado = ::funcoes::PerguntaSimNao(vd::applicationTitle(), mensagem) ? vd::mrYes : vd::mrNo;
        break;
      case OperacaoMensagemTEF::ExibirMsgOperador:
      case OperacaoMensagemTEF::RemoverMsgOperador:
        paineis.Operador = op == OperacaoMensagemTEF::RemoverMsgOperador ? QString() : mensagem;
        break;
      case OperacaoMensagemTEF::DestaqueVia:
        paineis.destacaVia(mensagem, TEFEncerrado);
        break;
      case OperacaoMensagemTEF::ExibirMsgCliente:
      case OperacaoMensagemTEF::RemoverMsgCliente:
        paineis.Cliente = op == OperacaoMensagemTEF::RemoverMsgCliente ? QString() : mensagem;
        break;
    }
    // Once the sale's card dialogue is over, its panels are left as they stand.
    paineis.mostra(TEFEncerrado);
  };

  t.OnBloqueiaMouseTeclado = [](bool bloqueia) { bloqueia ? vd::inputGate().block() : vd::inputGate().unblock(); };

  t.OnDepoisConfirmarTransacoes = [this](const std::vector<RespostaTEF>& confirmadas) {
    for (const RespostaTEF& r : confirmadas) {
      v_.MemItens->appendPlainText(QStringLiteral("Confirmado: ") + r.header + QStringLiteral(" ID: ") +
                                   r.identificacao);
      v_.MemItens->appendPlainText(QStringLiteral("Rede: ") + r.rede + QStringLiteral(" NSU: ") + r.nsu +
                                   QStringLiteral(" Valor: ") + vd::formatFloat(u"###,###,##0.00", r.total));
      v_.MemItens->appendPlainText(QStringLiteral("Tipo: ") + r.modalidade);
    }
    vd::inputGate().unblock();
    paineis.esconde(false);
  };

  // Before a card is undone the printer is brought where the coupon can be cancelled: a coupon in its sale or payment
  // is cancelled with its cards, a report closed, a printer in an error state corrected.
  t.OnAntesCancelarTransacao = [this, &ecf](const RespostaTEF&) {
    if (AdmTEFEmAndamento) return;
    try {
      switch (ecf.Estado()) {
        case EstadoOrbe::Venda:
        case EstadoOrbe::Pagamento:
          cancelaCupom();
          break;
        case EstadoOrbe::Relatorio:
          ecf.FechaRelatorio();
          break;
        case EstadoOrbe::Bloqueada:
        case EstadoOrbe::RequerZ:
        case EstadoOrbe::RequerX:
        case EstadoOrbe::NaoFiscal:
          ecf.CorrigeEstadoErro(false);
          break;
        default:
          break;
      }
    } catch (const std::exception&) {
      // What cannot be put right now is read again once the cards are undone.
    }
  };

  t.OnDepoisCancelarTransacoes = [this, &ecf](const std::vector<RespostaTEF>&) {
    // The printer may still be busy with the undo's own documents.
    vd::sleeper().sleepMs(5000);
    UOrbeFuncoes::AguardaECFEmLinha(v_, 3);
    // The coupon the undone cards were paying is cancelled on the printer; the sale does not go on.
    // A coupon these cards had just closed is cancelled too: it was paid with them.
    UOrbeFuncoes::FechaDocumentoAberto(v_);
    // An administrative function has no coupon of its own to cancel.
    EstadoOrbe e = EstadoOrbe::Livre;
    if (!AdmTEFEmAndamento) {
      try {
        e = ecf.Estado();
      } catch (const std::exception&) {
        e = EstadoOrbe::Desconhecido;
      }
    }
    if (e == EstadoOrbe::Venda || e == EstadoOrbe::Pagamento || (CupomFechado && !AdmTEFEmAndamento)) {
      try {
        cancelaCupom();
      } catch (const std::exception& ex) {
        ::funcoes::MensagemSistema(QString::fromLocal8Bit(ex.what()));
      }
    }
    TEFEncerrado = true;
    vd::inputGate().unblock();
  };
}

bool InicializaSiTef(TFVendaRiziza& v) {
  return SiTefVenda::de(v).tef().Inicializar();
}

bool IniciaClienteSiTef(OrbeTEFD& tef) {
  if (tef.Inicializar()) return true;
  vd::sleeper().sleepMs(1500);
  return tef.Inicializar();
}

void MostraEstadoSiTef(TFVendaRiziza& v) {
  const OrbeTEFD& tef = SiTefVenda::de(v).tef();
  QString texto = tef.Inicializado() ? QStringLiteral("Mensagem SiTef: CliSiTef inicializado.")
                                     : QStringLiteral("Mensagem SiTef: CliSiTef não inicializado.");
  if (const auto cliente = tef.Cliente(); cliente && !cliente->Descricao().isEmpty())
    texto += QStringLiteral(" - ") + cliente->Descricao();
  v.PMsgEcfTef->setText(texto);
}

void MensagemPadraoPinPad(TFVendaRiziza& v, OrbeTEFD& tef) {
  if (!v.ws.MsgPadraoPinPad.trimmed().isEmpty()) tef.DefineMensagemPermanentePinPad(v.ws.MsgPadraoPinPad);
}

void IniciaSiTefVenda(TFVendaRiziza& v) {
  OrbeECF& ecf = *v.devices.orbe;
  if (ecf.propriedades.modelo == kUltimoModeloOrbe) {
    // The vouchers print on the virtual printer as its "Gerencial" report. What goes wrong here is told; the
    // printer's activation when the screen shows tries again.
    try {
      ecf.Ativar();
      ecf.ProgramaRelatoriosGerenciais(QStringLiteral("Gerencial"), QString());
    } catch (const std::exception& e) {
      vd::showError(e);
    }
  }
  OrbeTEFD& tef = SiTefVenda::de(v).tef();
  if (!IniciaClienteSiTef(tef)) {
    // Told, and the form still comes up whole: the card payments refuse while the client is not started.
    const QString erro = tef.Cliente() ? tef.Cliente()->ErroInicializacao() : QString();
    vd::showError(std::runtime_error(
        (erro.isEmpty() ? QStringLiteral("Mensagem SiTef: CliSiTef não inicializado.") : erro).toStdString()));
  }
  MostraEstadoSiTef(v);
  MensagemPadraoPinPad(v, tef);
  vd::sleeper().sleepMs(5000);
}

ResultadoSiTef FinalizaSiTef(TFVendaRiziza& v, const QString& indiceECF, vd::Currency valorPago, vd::Currency saldo,
                             int funcao) {
  SiTefVenda& s = SiTefVenda::de(v);
  OrbeTEFD& tef = s.tef();
  OrbeECF& ecf = *v.devices.orbe;
  const QString coo = ecf.NumCupom();
  if (tef.QuantidadeTransacoesPendentes(coo) > 5) {
    vd::inputGate().unblock();
    ::funcoes::MensagemSistema(
        QStringLiteral("Multiplos Cartões Limitado a 6!\rPor favor finalize com outra forma de pagamento!"));
    return ResultadoSiTef::Recusado;
  }
  if (tef.Pendentes().empty()) s.novoCupom();
  // The first card of the coupon: the printer goes to its payments with the sale's discount or surcharge, once.
  if (ecf.Estado() == EstadoOrbe::Venda) {
    try {
      ecf.SubtotalizaCupom(ecf::Centavos(v.sale.AcrescimoDescontoVenda.rounded(2).toDouble()));
      v.dev.SubtotalImpresso = true;
    } catch (const std::exception& e) {
      vd::inputGate().unblock();
      ::funcoes::MensagemSistema(QStringLiteral("Erro em OrbeTEFD1ComandaECF: ") + QString::fromLocal8Bit(e.what()));
      return ResultadoSiTef::Recusado;
    }
  }
  s.SaldoCupom = saldo.toDouble();
  s.TEFEncerrado = false;
  if (!tef.Transacao(funcao, indiceECF, valorPago.toDouble(), coo, vd::clock().now().date())) {
    vd::inputGate().unblock();
    return ResultadoSiTef::Recusado;
  }
  s.UltimaResposta = *tef.RespostaAtual();
  if (!tef.AutoEfetuarPagamento) {
    const double saque = tef.RespostaAtual()->saque;
    s.SaqueTEF += saque;
    if (!tef.ECFPagamento(indiceECF, valorPago.toDouble() + saque)) {
      tef.CancelarTransacoesPendentes();
      return ResultadoSiTef::Recusado;
    }
  }
  s.TotalPagoCartoes += valorPago.toDouble();
  // More to pay: the next card (or form) comes before the close.
  if (valorPago < saldo) return ResultadoSiTef::Parcial;
  if (!tef.FinalizarCupom()) {
    tef.CancelarTransacoesPendentes();
    return ResultadoSiTef::Recusado;
  }
  const bool impressos = ImprimeCartoesPendentesSiTef(v);
  vd::inputGate().unblock();
  return impressos ? ResultadoSiTef::CupomFechado : ResultadoSiTef::Recusado;
}

bool ImprimeCartoesPendentesSiTef(TFVendaRiziza& v) {
  // A form that never ran a SiTef card has none pending.
  auto* sv = v.findChild<SiTefVenda*>(QString(), Qt::FindDirectChildrenOnly);
  if (!sv || sv->tef().Pendentes().empty()) return true;
  SiTefVenda& s = *sv;
  s.IndiceVinculado = 0;
  // Cards undone now paid a closed coupon: that coupon is cancelled with them.
  s.CupomFechado = true;
  const bool impressos = s.tef().ImprimirTransacoesPendentes();
  s.CupomFechado = false;
  s.TotalPagoCartoes = 0;
  return impressos;
}

void AdministrativoSiTef(TFVendaRiziza& v, QWidget* tela) {
  if (v.estacao().ModeloImpressora.trimmed() != u"ORBE" || !v.devices.orbe) {
    ::funcoes::MensagemSistema(
        QStringLiteral("O gerenciamento do TEF pelo SiTef só é feito na impressora ORBE."));
    return;
  }
  SiTefVenda& s = SiTefVenda::de(v);
  if (!s.tef().Inicializado()) {
    ::funcoes::MensagemSistema(QStringLiteral("Mensagem SiTef: CliSiTef não inicializado."));
    return;
  }
  OrbeECF& ecf = *v.devices.orbe;
  const bool reTentar = ecf.propriedades.reTentar;
  ecf.propriedades.reTentar = false;
  s.TEFEncerrado = false;
  s.AdmTEFEmAndamento = true;
  // Put back on every way out, an error of the function included.
  const auto restaura = qScopeGuard([&] {
    if (tela) tela->show();
    s.AdmTEFEmAndamento = false;
    ecf.propriedades.reTentar = reTentar;
    v.MemItens->clear();
    vd::inputGate().unblock();
  });
  if (tela) tela->hide();
  try {
    s.tef().ADM(vd::clock().now().date());
  } catch (const std::exception&) {
    // The function's own errors were told by its events; the screen comes back all the same.
  }
}

CartaoSiTef PagamentoSiTef(TFVendaRiziza& v, const QString& forma, const QString& operacao, vd::Currency valor,
                           vd::Currency saldo) {
  if (!ImprimeCupomFiscal(v) || v.estacao().ModeloImpressora.trimmed() != u"ORBE" || !v.devices.orbe) {
    vd::inputGate().unblock();
    ::funcoes::MensagemSistema(
        QStringLiteral("O pagamento pelo SiTef só é feito em venda fiscal na impressora ORBE. Utilize outra forma de "
                       "pagamento."));
    v.VPedvv_Cobranca->setFocus();
    vd::abortSilently();
  }
  SiTefVenda& s = SiTefVenda::de(v);
  s.TEFEncerrado = false;
  // The coupon a card closes ends with the message the printer's own close prints.
  s.ObservacaoCupom = ecf::MensagemFechamentoOrbe(v, true);
  CartaoSiTef c;
  c.resultado = FinalizaSiTef(v, forma, valor, saldo, operacao == u"1" ? 1 : 0);
  if (c.resultado == ResultadoSiTef::Recusado) {
    c.cupomCancelado = s.TEFEncerrado;
    return c;
  }
  c.rede = s.UltimaResposta.rede;
  c.nsu = s.UltimaResposta.nsu;
  if (c.resultado == ResultadoSiTef::CupomFechado) {
    ecf::CupomEncerrado(v);
    v.dev.NumeroCCF = ContadorCupomImpressora(v);
  }
  return c;
}

}  // namespace riziza
