// The card voucher on the command library of the DATAREGIS MFD printer: the credit/debit voucher in blocks of ten
// lines, or the "COMPROVANTE TEF" managerial report line by line on a retry, each command on the channel the
// status check opened.
#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/core/paths.h"
#include "platform/devices/dataregismfd.h"
#include "platform/ui/inputgate.h"
#include "riziza/tef_vias.h"
#include "riziza/vendariziza.h"

namespace riziza::tef {

namespace {

constexpr int kTexto = 7, kDecimal = 6, kCodigo = 0;

struct Param {
  const char* nome;
  QString valor;
  int tipo;
};

class DataregisMFD final : public ViasTEF {
 public:
  DataregisMFD(TFVendaRiziza& v, const QStringList& linhas, const QString& codigo)
      : v_(v), lib_(*v.devices.dllg2), linhas_(linhas), blocos_(Blocos(linhas, 10, false)), codigo_(codigo) {}
  ~DataregisMFD() override { encerra(); }

  bool confere(int) override {
    if (erro_) return false;
    encerra();
    canal_ = lib_.DLLG2_IniciaDriver(v_.estacao().PortaImpressora);
    v_.dev.CanalDLLG2 = canal_;
    lib_.DLLG2_DefineTimeout(canal_, v_.estacao().TimeOutDataregis);
    lib_.DLLG2_SetaArquivoLog(vd::programFile(QStringLiteral("LogECFQuick.txt")));
    if (canal_ < 0) {
      erro_ = true;
      return false;
    }
    vd::sleeper().sleepMs(500);
    comando(QStringLiteral("LeInteiro"), {{"NomeInteiro", QStringLiteral("EstadoFiscal"), kTexto}}, 10);
    if (!erro_) {
      // A voucher or report left open by an attempt that stopped is closed first.
      const QString estado = lib_.DLLG2_ObtemRetornos(canal_, 10).mid(13, 2);
      if (estado == u"32" || estado == u"64") {
        comando(QStringLiteral("EncerraDocumento"));
        cortaPapel();
      }
    }
    vd::sleeper().sleepMs(500);
    return !erro_;
  }

  // The check is made again on a printer whose earlier error is forgotten: a retry could otherwise never print.
  void reinicia(int tentativa) override {
    vd::inputGate().block();
    vd::sleeper().sleepMs(500);
    erro_ = false;
    confere(tentativa);
  }

  bool vinculado() override {
    vd::inputGate().block();
    lib_.DLLG2_ObtemRetornos(canal_, 10);
    comando(QStringLiteral("AbreCreditoDebito"),
            {{"CodMeioPagamento", codigo_, kCodigo},
             {"NumParcelas", QString::number(v_.TEF1.QuantidadeParcelas), kCodigo},
             {"Valor", vd::formatFloat(u"0.####", v_.TEF1.ValorTotal), kDecimal}});
    pausa(250);
    auto blocos = [&] {
      for (const QString& b : blocos_) texto(b);
    };
    blocos();
    texto(QString(376, u' '));
    cortaPapel();
    pausa(250);
    blocos();
    comando(QStringLiteral("EncerraDocumento"));
    cortaPapel();
    encerra();
    return !erro_;
  }

  bool gerencial() override {
    vd::sleeper().sleepMs(1000);
    const QString codigo = verificaGerencial(QStringLiteral("COMPROVANTE TEF"));
    comando(QStringLiteral("AbreGerencial"), {{"CodGerencial", codigo, kCodigo}});
    pausa(500);
    auto linhas = [&] {
      for (const QString& l : linhas_) comando(QStringLiteral("ImprimeTexto"), {{"TextoLivre", l, kTexto}});
    };
    linhas();
    for (int i = 0; i < 8; ++i) comando(QStringLiteral("ImprimeTexto"), {{"TextoLivre", QStringLiteral(" "), kTexto}});
    cortaPapel();
    pausa(250);
    linhas();
    comando(QStringLiteral("EncerraDocumento"));
    cortaPapel();
    encerra();
    return !erro_;
  }

 private:
  // One command on the channel while no error was met: a printer still busy is asked again 500 ms apart, up to
  // `repeticoes` more times; an error code (or a printer that stayed busy) ends the print.
  void comando(const QString& nome, const std::vector<Param>& params = {}, int repeticoes = 11) {
    if (erro_) return;
    int r = executa(nome, params);
    for (int i = 0; r == 0 && i < repeticoes; ++i) {
      vd::sleeper().sleepMs(500);
      r = lib_.DLLG2_ExecutaComando(canal_, nome);
    }
    concluiu(r);
  }
  // A text of the credit/debit voucher: a printer still busy is asked once more, then the error code decides.
  void texto(const QString& bloco) {
    if (erro_) return;
    int r = executa(QStringLiteral("ImprimeTexto"), {{"TextoLivre", bloco, kTexto}});
    if (r == 0 && lib_.DLLG2_ExecutaComando(canal_, QStringLiteral("ImprimeTexto")) <= 0) vd::sleeper().sleepMs(250);
    v_.dev.RetornoDLLG2 = r;
    if (lib_.DLLG2_ObtemCodErro(canal_) != 0) erro_ = true;
  }
  int executa(const QString& nome, const std::vector<Param>& params) {
    lib_.DLLG2_LimpaParams(canal_);
    for (const Param& p : params) lib_.DLLG2_AdicionaParam(canal_, QString::fromLatin1(p.nome), p.valor, p.tipo);
    return lib_.DLLG2_ExecutaComando(canal_, nome);
  }
  void concluiu(int r) {
    v_.dev.RetornoDLLG2 = r;
    if (r <= 0 || lib_.DLLG2_ObtemCodErro(canal_) != 0) erro_ = true;
  }
  void cortaPapel() {
    if (v_.estacao().GuilhotinaDataregis)
      comando(QStringLiteral("CortaPapel"), {{"TipoCorte", QStringLiteral("1"), kCodigo}});
  }
  void pausa(int ms) {
    if (!erro_) vd::sleeper().sleepMs(ms);
  }
  // The index of the managerial report of that name, defined at its first use, read on a channel of its own;
  // empty when the printer does not give it.
  QString verificaGerencial(const QString& nome) {
    const int canal = lib_.DLLG2_IniciaDriver(v_.estacao().PortaImpressora);
    if (canal < 0) return {};
    lib_.DLLG2_DefineTimeout(canal, v_.estacao().TimeOutDataregis);
    lib_.DLLG2_LimpaParams(canal);
    lib_.DLLG2_AdicionaParam(canal, QStringLiteral("NomeGerencial"), nome, kTexto);
    int r = lib_.DLLG2_ExecutaComando(canal, QStringLiteral("DefineGerencial"));
    for (int i = 0; r == 0 && i < 10; ++i) {
      vd::sleeper().sleepMs(1000);
      r = lib_.DLLG2_ExecutaComando(canal, QStringLiteral("DefineGerencial"));
    }
    QString codigo;
    if (r > 0 && lib_.DLLG2_ObtemCodErro(canal) == 0) codigo = lib_.DLLG2_ObtemRetornos(canal, 10).mid(13, 2);
    lib_.DLLG2_EncerraDriver(canal);
    return codigo;
  }
  // Each status check opens a channel: the one before is closed, and the last one when the print ends.
  void encerra() {
    if (canal_ >= 0) lib_.DLLG2_EncerraDriver(canal_);
    canal_ = -1;
  }

  TFVendaRiziza& v_;
  vd::devices::DLLG2Library& lib_;
  QStringList linhas_, blocos_;
  QString codigo_;
  int canal_ = -1;
  bool erro_ = false;
};

}  // namespace

std::unique_ptr<ViasTEF> ViasDataregisMFD(TFVendaRiziza& v, const QStringList& linhas, const QString& codigo) {
  return std::make_unique<DataregisMFD>(v, linhas, codigo);
}

}  // namespace riziza::tef
