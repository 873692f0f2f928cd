// The card voucher on the SWEDA printer, in the printer's own command language: the linked voucher of the card's
// payment on the coupon just closed, line by line (the ST200 in blocks of twenty lines, traced into "LogSweda"
// files), or a managerial report on a retry; every command is followed by the printer's status.
#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_p.h"
#include "riziza/tef_vias.h"
#include "riziza/vendariziza.h"

namespace riziza::tef {

namespace {

// How many times the printer is asked, 1.5 s apart, whether the closed voucher is out; a printer still printing
// after that fails the print, so that the operator decides instead of the sale waiting for ever.
constexpr int kConsultasImprimindo = 40;

// The status items of the checks: little paper (managerial report), no paper (linked voucher), a coupon open.
constexpr int kPoucoPapel = 1, kSemPapel = 2, kCupomAberto = 3;

class Sweda final : public ViasTEF {
 public:
  Sweda(TFVendaRiziza& v, const QStringList& linhas, const QString& codigo)
      : v_(v), lib_(*v.devices.sweda), linhas_(linhas),
        forma_(ecf::CodigoForma(QVariantMap{{QStringLiteral("COB_CODIGO"), codigo}})),
        porta_(v.estacao().PortaImpressora.mid(3, 1).toInt()), st200_(v.estacao().VersaoSweda.trimmed() == u"ST200") {
    erro() = false;
    // The sale screen's activation leaves the port alone while the voucher prints.
    v.dev.FinalizandoTEFSweda = true;
    if (st200_ && !linhas.isEmpty()) {
      blocos_ = Blocos(linhas, 20, false);
      const QString n = QString::number(blocos_.size());
      traca(QStringLiteral("Entrou na função para dividir em blocos"));
      traca(QStringLiteral("Qtde. Array de comprovante : ") + n + QStringLiteral(" Tamanho de blocos ") + n);
    }
  }
  ~Sweda() override { v_.dev.FinalizandoTEFSweda = false; }

  // The port opened again and whatever an earlier attempt left open ended.
  bool confere(int) override {
    lib_.FechaPorta(porta_);
    vd::sleeper().sleepMs(1000);
    const bool aberta = lib_.AbrePorta(porta_, 5);
    vd::sleeper().sleepMs(1000);
    if (aberta) reinicio();
    vd::sleeper().sleepMs(500);
    erro() = ecf::VerificaStatusSweda(v_, 1, 0) || !aberta;
    return !erro();
  }

  // What an interrupted print left open, ended on the port opened again.
  void fechaAberto() {
    lib_.FechaPorta(porta_);
    vd::sleeper().sleepMs(1000);
    const bool aberta = lib_.AbrePorta(porta_, 5);
    vd::sleeper().sleepMs(1000);
    if (!aberta) return;
    ecf::VerificaStatusSweda(v_, 2, kSemPapel);
    reinicio();
  }

  void reinicia(int) override {
    vd::inputGate().block();
    erro() = ecf::VerificaStatusSweda(v_, 1, 0);
    if (!erro()) reinicio();
    vd::sleeper().sleepMs(500);
    erro() = ecf::VerificaStatusSweda(v_, 1, 0);
  }

  bool vinculado() override {
    vd::inputGate().block();
    erro() = ecf::VerificaStatusSweda(v_, 1, 0);
    comando(QStringLiteral("1900") + v_.dev.NumeroCupomFiscal.mid(2, 4) + forma_ + cliente() + QStringLiteral("01}"),
            kSemPapel);
    pausa(500);
    if (st200_) salvaTraco();
    auto via = [&] {
      if (!st200_) {
        for (const QString& l : linhas_) comando(QStringLiteral("080") + l, kSemPapel);
        return;
      }
      for (const QString& b : blocos_) {
        if (erro()) return;
        comando(QStringLiteral("080") + b + u'}', kSemPapel);
        traca(b.chopped(2));
        traca(QStringLiteral("Qtde Caracteres Bloco ") + QString::number(b.size()));
      }
    };
    via();
    if (st200_) {
      pausa(200);
      traca(QStringLiteral("Espaço vazio***********"));
    }
    comando(QStringLiteral("0897"), kSemPapel);
    pausa(2500);
    via();
    if (!erro()) erro() = ecf::VerificaStatusSweda(v_, 1, 0);
    if (st200_) pausa(200);
    envia(QStringLiteral("08}"));
    envia(QStringLiteral("12}"));
    if (st200_) traca(QStringLiteral("Fecha comprovante"));
    if (!erro()) erro() = !impresso() || ecf::VerificaStatusSweda(v_, 2, kCupomAberto);
    if (st200_) salvaTraco();
    return !erro();
  }

  bool gerencial() override {
    gerencial_ = true;
    erro() = ecf::VerificaStatusSweda(v_, 1, 0);
    pausa(1000);
    comando(QStringLiteral("13S"), kPoucoPapel);
    auto via = [&] {
      for (const QString& l : linhas_) comando(QStringLiteral("080") + l, kPoucoPapel);
    };
    via();
    comando(QStringLiteral("0897"), kPoucoPapel);
    pausa(5000);
    via();
    envia(QStringLiteral("12}"));
    if (!erro()) erro() = ecf::VerificaStatusSweda(v_, 1, 0);
    return !erro();
  }

  void fim() override {
    if (gerencial_ && !ecf::VerificaStatusSweda(v_, 1, 0)) vd::inputGate().unblock();
  }

 private:
  bool& erro() { return v_.dev.ErroSweda; }

  // One command of the print while nothing failed: a reply the printer did not accept fails the print, whatever
  // the status read after it says.
  void envia(const QString& c) {
    if (!erro()) erro() = !ecf::EnviaSweda(v_, c).startsWith(QLatin1String(".+"));
  }
  // A command, then the printer's status for the item the document needs.
  void comando(const QString& c, int item) {
    envia(c);
    if (!erro()) erro() = ecf::VerificaStatusSweda(v_, 2, item);
  }
  void pausa(int ms) {
    if (!erro()) vd::sleeper().sleepMs(ms);
  }
  // Ends a pending line and whatever voucher or report is open; the status read afterwards judges it.
  void reinicio() {
    for (const char* c : {"088", "08}", "12}"}) ecf::EnviaSweda(v_, QString::fromLatin1(c));
  }
  // The closed voucher is out once the printer stops answering that it is still printing.
  bool impresso() {
    for (int consulta = 0; consulta < kConsultasImprimindo; ++consulta) {
      if (consulta > 0) vd::sleeper().sleepMs(1500);
      if (!ecf::EnviaSweda(v_, QStringLiteral("28}")).startsWith(QLatin1String(".-P006"))) return true;
    }
    return false;
  }
  // The sale's customer as the voucher's opening carries it: CPF/CNPJ and name in 20 characters.
  QString cliente() {
    const auto c = v_.db().selectFirst(
        QStringLiteral("CLI_CGCCPF, CLI_RAZAO"),
        QStringLiteral("FROM PEDIVE JOIN CLIENTE ON CLI_CODIGO = PEDV_CLIENTE WHERE PEDV_EMPRESA = :E AND "
                       "PEDV_NUMERO = :P"),
        {{QStringLiteral("E"), v_.sessao().Empresa}, {QStringLiteral("P"), v_.sale.NumeroPedido}});
    const QString texto = c ? ecf::Texto(*c, "CLI_CGCCPF") + ecf::Texto(*c, "CLI_RAZAO") : QString();
    return (texto + QString(20, u' ')).left(20);
  }
  void traca(const QString& linha) { v_.dev.LogSweda << linha; }
  // The trace as the program folder's "LogSweda" + the sale's date (ddmmyyyy) + the time (hhmmss) + ".txt".
  void salvaTraco() {
    const QString dia = v_.panel(6);
    const QString nome = QStringLiteral("LogSweda") + dia.mid(0, 2) + dia.mid(3, 2) + dia.mid(6, 4) +
                         vd::clock().now().toString(QStringLiteral("HHmmss")) + QStringLiteral(".txt");
    QByteArray bytes;
    for (const QString& l : v_.dev.LogSweda) bytes += vd::cp1252::encode(l) + "\r\n";
    vd::writeFileAtomic(vd::programFile(nome), bytes);
    v_.dev.LogSweda.clear();
  }

  TFVendaRiziza& v_;
  vd::devices::SwedaLibrary& lib_;
  QStringList linhas_, blocos_;
  QString forma_;
  int porta_;
  bool st200_;
  bool gerencial_ = false;
};

}  // namespace

void FechaComprovanteAbertoSweda(TFVendaRiziza& v) {
  Sweda(v, {}, {}).fechaAberto();
}

std::unique_ptr<ViasTEF> ViasSweda(TFVendaRiziza& v, const QStringList& linhas, const QString& codigo) {
  return std::make_unique<Sweda>(v, linhas, codigo);
}

}  // namespace riziza::tef
