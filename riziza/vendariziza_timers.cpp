// Timers, closing and rounding of the sale form.
#include <QCloseEvent>
#include <QLocale>
#include <cmath>

#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/descanso.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace riziza {

void TFVendaRiziza::Timer6Timer() {
  if (!login.ContandoDescanso || item.QtdeVisitada) {
    login.ContadorDescanso = 0;
    login.ContandoDescanso = true;
  } else {
    login.ContadorDescanso += 1000;
  }
  // An idle time of zero would show the screen saver without pause: it means "no screen saver".
  if (ws.TempoDescanso > 0 && login.ContadorDescanso == ws.TempoDescanso) {
    Timer6->stop();
    {
      TFDescanso descanso(ws.CaminhoSistema + QStringLiteral("Imagens") + sessao().Empresa,
                          ::funcoes::LeParametroG(QStringLiteral("4.18.521")).trimmed().toInt(), this);
      vd::inputGate().unblock();
      // A screen saver that fails must not stop the count for the rest of the day.
      vd::runGuarded([&] {
        if (mostraDescanso)
          mostraDescanso(descanso);
        else
          descanso.exec();
      });
    }
    login.ContadorDescanso = 0;
    login.ContandoDescanso = false;
    Timer6->start();
    Timer6Timer();
  }
}

void TFVendaRiziza::Timer7Timer() {
  const QDateTime agora = vd::clock().now();
  setPanel(8, agora.time().toString(QStringLiteral("HH:mm:ss")));
  setPanel(10, VPedv_Cliente->text() + QStringLiteral(" - ") + PCliente->text());
  if (Conexao && ::funcoes::LeParametroG(QStringLiteral("4.18.355")) == u"Sim") {
    setPanel(6, agora.date().toString(QStringLiteral("dd/MM/yyyy")));
  }
}

void TFVendaRiziza::Timer1Timer() {
  const QDateTime agora = vd::clock().now();
  setPanel(8, agora.time().toString(QStringLiteral("HH:mm:ss")));
  if (!Conexao) return;
  Database& d = db();
  if (::funcoes::LeParametroG(QStringLiteral("4.18.355")) == u"Sim") {
    setPanel(6, agora.date().toString(QStringLiteral("dd/MM/yyyy")));
  }
  if (::funcoes::LeParametroG(QStringLiteral("4.18.266")) != u"Não" || !sale.NovoNumeroPedido) return;
  // The next order number of the company; the company is a bound value, never part of the text.
  QString proximo = QStringLiteral("000001");
  try {
    const auto r =
        d.selectFirst(QStringLiteral("MAX(PEDV_NUMERO) AS PEDV_NUMERO"),
                      QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E"), {{QStringLiteral("E"), sessao().Empresa}});
    bool ok = false;
    const qlonglong ultimo = r ? asText(r->value(QStringLiteral("PEDV_NUMERO"))).trimmed().toLongLong(&ok) : 0;
    if (ok) proximo = QStringLiteral("%1").arg(ultimo + 1, 6, 10, QLatin1Char('0'));
  } catch (const std::exception&) {
  }
  sale.PedidoAtual = proximo;
}

double TFVendaRiziza::Arredonda(double valor, int casas) {
  const double p = std::pow(10.0, casas);
  // Reading the product back from its 15-digit text drops the binary noise (2.675 * 100 = 267.5).
  const double y = vd::strToFloat(vd::floatToStr(valor * p)).value_or(valor * p);
  const double i = std::trunc(y);
  const double f = y - i;
  if (f >= 0.5) return (i + 1) / p;
  if (f <= -0.5) return (i - 1) / p;
  return i / p;
}

bool TFVendaRiziza::TPediveiFilterRecord(const QString& produto, const QString& codigoBarra) {
  // A weighed item's label carries the product number in characters 2 to 5.
  bool numero = false;
  const qlonglong codigo = produto.toLongLong(&numero);
  if (numero && codigoBarra.size() >= 13 &&
      codigoBarra.mid(1, 4) == QStringLiteral("%1").arg(codigo, 4, 10, QLatin1Char('0'))) {
    return true;
  }
  return codigoBarra == produto;
}

void TFVendaRiziza::EncerraSemPerguntar() {
  semPergunta_ = true;
  close();
}

void TFVendaRiziza::closeEvent(QCloseEvent* e) {
  if (terminar_) {
    e->accept();
    return;
  }
  vd::inputGate().unblock();
  bool sim = semPergunta_;
  if (!sim)
    vd::runGuarded([&] {
      // A stray Enter must not end the program: No is the preselected answer.
      sim = ::funcoes::PerguntaSimNao(QStringLiteral("VENDRINO - Venda Balcão"),
                                      QStringLiteral("Você tem certeza de que deseja Sair do Módulo Vendas Balcão ?"),
                                      vd::MsgDlgType::Confirmation, true);
    });
  if (!sim) {
    e->ignore();
    return;
  }
  const QString titulo = QStringLiteral("VENDRINO - Venda Balcão");
  if (estacao().ImpressoraConectada) {
    if (estacao().ModeloImpressora == u"DIGIARTE") devices.impressoras->CloseCif();
    if (estacao().ModeloImpressora == u"SWEDA") devices.sweda->FechaPorta(estacao().PortaImpressora.mid(3, 1).toInt());
    if (estacao().ModeloImpressora == u"EPSON" && !ws.UsaEPAgente) {
      dev.RetornoEpson = devices.epson->EPSON_Serial_Obter_Estado_Com();
      if (dev.RetornoEpson != 0) dev.RetornoEpson = devices.epson->EPSON_Serial_Fechar_Porta();
    }
    // A Dataregis port that does not close keeps the program open, back at the product field.
    if (estacao().ModeloImpressora == u"DATAREGIS" && TrataRetornoDataRegis(devices.dataregis->IF_Fecha_Serial()) < 0 &&
        !semPergunta_) {
      TrataCabecalho(QStringLiteral("PRODUTO"));
      VPedvi_Produto->setFocus();
      VPedvi_Produto->selectAll();
      vd::inputGate().unblock();
      e->ignore();
      return;
    }
  }
  // The scale ports: a failure is told and the program still ends.
  auto erroBalanca = [&](const char* texto) {
    vd::inputGate().unblock();
    vd::messageBox(QString::fromUtf8(texto), titulo, vd::BoxIcon::Error);
  };
  if (estacao().ModeloBalanca == u"FILIZOLA") {
    if (!devices.balanca->FinalizaLeitura()) erroBalanca("Erro ao fechar porta da Balança Filizola!");
  } else if (estacao().ModeloBalanca == u"TOLEDO") {
    if (!devices.balanca->FechaPorta()) erroBalanca("Erro ao fechar porta da Balança Toledo!");
  } else if (estacao().ModeloBalanca == u"URANO") {
    if (!devices.balanca->FechaPortaSerial()) erroBalanca("Erro ao fechar porta da Balança Urano!");
  } else if (estacao().ModeloBalanca == u"BALMAK") {
    devices.balanca->FechaPortaBalmak();
  }
  comandosVenda->libera();
  terminar_ = true;
  e->accept();
}

}  // namespace riziza
