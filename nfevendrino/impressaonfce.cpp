/*
 * Chooses between the report templates and the receipt printer for a DANFE, sets up the chosen one
 * and prints, previews or reprints the document loaded in the component. PreparaImpressoras goes
 * before ImprimirNFCe, because it fills the Param that usaRecibo decides by; VisualizarDANFE and
 * Reimprimir do their own preparation. Both printers work over the same component, so each print
 * path attaches the one it needs just before printing. The sale's change is kept in Troco and
 * copied to the printer again at that moment.
 */
#include "nfevendrino/impressaonfce.h"

#include <QDir>
#include <QFileInfo>

#include "nfevendrino/componentesefaz.h"
#include "nfevendrino/comunsnfe.h"
#include "nfevendrino/danfe.h"
#include "platform/core/inifile.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "shared/dialogos.h"

namespace nfevendrino {

namespace {

// The device is active only while it prints, also when the print fails.
void imprimeNoRecibo(ImpressorasDANFE& p, bool viaConsumidor) {
  // The brand and port have to be in PosPrinter before Ativar opens the device, so the setup runs
  // first on every receipt, the second copy included.
  p.ConfiguraRecibo();
  p.PosPrinter.Ativar();
  // Declared after Ativar, so Desativar runs only for a device whose activation returned; an
  // exception from Ativar leaves nothing to undo.
  struct Desativa {
    vd::nfe::TOrbePosPrinter& d;
    ~Desativa() { d.Desativar(); }
  } desativa{p.PosPrinter};
  p.Recibo.ViaConsumidor = viaConsumidor;
  ConfereLogotipo(p.Recibo);
  p.Recibo.Imprimir(nullptr);
}

// Works on the index StrToViaEmpresa gives, not on the text of the setting: 1 prints the copy
// without asking, 2 asks, anything else prints none. The conditions short-circuit, so the dialog
// opens only for 2 with perguntaVia set.
bool querViaEstabelecimento(const ImpressorasDANFE& p, bool perguntaVia) {
  bool casou = false;
  const int via = StrToViaEmpresa(casou, p.Param.ViaEmpresa);
  if (via == 1) return true;
  return via == 2 && perguntaVia &&
         funcoes::PerguntaSimNao(vd::applicationTitle(),
                                 QStringLiteral("Deseja efetuar a Impressão da Via do Estabelecimento?\r\n\r\nAtenção: "
                                                "Optando por \"não\" imprimir a segunda via, estará automaticamente "
                                                "optando pela guarda do XML.\r\n"),
                                 vd::MsgDlgType::Warning);
}

}  // namespace

// Modelo falls back to 0, so an installation without the key prints on the thermal report template
// and never reaches the receipt printer.
ParamNFCe LeParamNFCe(const QString& pastaPrograma) {
  const vd::IniFile ini(QDir(pastaPrograma).filePath(QStringLiteral("ParamNFCe.ini")));
  const QString s = QStringLiteral("NFCe");
  ParamNFCe p;
  p.Modelo = ini.readInteger(s, QStringLiteral("Modelo"), 0);
  p.Marca = ini.readString(s, QStringLiteral("Marca"));
  p.Porta = ini.readString(s, QStringLiteral("Porta")).trimmed();
  p.LinhasCupom = ini.readInteger(s, QStringLiteral("LinhasCupom"), 0);
  p.ViaEmpresa = ini.readString(s, QStringLiteral("ViaEmpresa"));
  p.MostrarPreview = ini.readString(s, QStringLiteral("MostrarPreview"));
  p.LinhasBuffer = ini.readInteger(s, QStringLiteral("LinhasBuffer"), 0);
  p.TipoImpressao = ini.readString(s, QStringLiteral("TipoImpressao"));
  return p;
}

QString RelatorioNFCe(const ParamNFCe& p) {
  return p.Modelo == 3 ? QStringLiteral("DANFeNFCeA4") : QStringLiteral("DANFeNFCe");
}

// Troco is stored besides being copied to both printers because the print methods set vTroco from
// it again. For an NFC-e the call has to come before the print, or the previous sale's change
// would be printed.
void AplicaConfiguracaoDanfe(ImpressorasDANFE& p, const ConfiguracaoNFe& c, const QString& tipoNota,
                             vd::Currency troco) {
  ConfiguraDanfe(p.Relatorio, c);
  p.Relatorio.TipoDANFE = RetornaTipoDANFE(tipoNota, c.tipoDanfe);
  ConfiguraDanfeComum(p.Recibo, c);
  p.Troco = p.Relatorio.vTroco = p.Recibo.vTroco = troco;
}

// Recibo keeps a pointer to the PosPrinter of this same object, so the two must stay together. The
// report printer starts attached; a receipt print attaches the other one through ConfiguraRecibo.
ImpressorasDANFE::ImpressorasDANFE(vd::nfe::TOrbeNFe& c) : componente(c) {
  Recibo.PosPrinter = &PosPrinter;
  AnexaRelatorio();
}

void ImpressorasDANFE::ConfiguraRecibo() {
  const QString marca = Param.Marca.toUpper();
  // The comparison ignores case, so "Daruma" and "DARUMA" choose the same model. DIEBOLD is driven
  // with the Epson commands, and an empty or unlisted brand falls to Elgin.
  PosPrinter.Modelo = marca == u"EPSON"      ? vd::nfe::ppEpson
                      : marca == u"BEMATECH" ? vd::nfe::ppBematech
                      : marca == u"DARUMA"   ? vd::nfe::ppDaruma
                      : marca == u"DIEBOLD"  ? vd::nfe::ppEpson
                                             : vd::nfe::ppElgin;
  PosPrinter.Porta = Param.Porta;
  // Zero, which is also what a missing key reads as, keeps the spacing PosPrinter already has.
  if (Param.LinhasCupom > 0) PosPrinter.LinhasEntreCupons = Param.LinhasCupom;
  PosPrinter.CortaPapel = true;
  Recibo.CasasDecimais.SetqCom(3);
  Recibo.CasasDecimais.SetvUnCom(2);
  Recibo.vTroco = Troco;
  Recibo.SetOrbeNFe(&componente);
}

void ImpressorasDANFE::AnexaRelatorio() {
  Relatorio.SetOrbeNFe(&componente);
}

// The order is consumer copy, PDF, establishment copy, on either printer. ViaConsumidor tells the
// copies apart: true for the first, false for the second. Any TipoImpressao other than the exact
// text "Resumido", an empty one included, prints the items.
void ImprimirNFCe(ImpressorasDANFE& p, bool gravaPDF, bool perguntaVia) {
  const bool itens = p.Param.TipoImpressao != u"Resumido";
  p.Relatorio.ImprimirItens = p.Recibo.ImprimirItens = itens;
  if (p.usaRecibo()) {
    imprimeNoRecibo(p, true);
    if (gravaPDF) {
      // The PDF comes from the report printer even when the paper came from the receipt printer,
      // so the attachment switches for it and ConfiguraRecibo puts the receipt printer back, also
      // when no second copy follows.
      p.AnexaRelatorio();
      p.Relatorio.vTroco = p.Troco;
      p.Relatorio.ImprimirDANFEPDF(nullptr);
      p.ConfiguraRecibo();
    }
    if (querViaEstabelecimento(p, perguntaVia)) imprimeNoRecibo(p, false);
    return;
  }
  p.AnexaRelatorio();
  p.Relatorio.vTroco = p.Troco;
  p.Relatorio.ViaConsumidor = true;
  ConfereLogotipo(p.Relatorio);
  // The preview setting of the file applies to model 0 only; the A4 model 3 keeps the
  // MostrarPreview the report already had.
  if (p.Param.Modelo == 0) p.Relatorio.MostrarPreview = p.Param.MostrarPreview == u"Sim";
  p.Relatorio.Imprimir(nullptr);
  if (gravaPDF) p.Relatorio.ImprimirDANFEPDF(nullptr);
  if (querViaEstabelecimento(p, perguntaVia)) {
    p.Relatorio.ViaConsumidor = false;
    p.Relatorio.Imprimir(nullptr);
  }
}

namespace {

// The company's DANFE settings, for an NFC-e "ParamNFCe.ini" and the sale's change; the report template the
// type prints with ("DANFeNFCeA4" for model 3, "DANFeNFCe" for the other NFC-e models).
QString preparaRelatorio(EmissorNFe& e, ImpressorasDANFE& p) {
  // A sale without change counts as zero, which also clears the amount of an earlier document.
  AplicaConfiguracaoDanfe(p, e.config, e.argumentos.TipoNota, e.argumentos.troco().value_or(vd::Currency()));
  // Types other than "NC" take their template from the company settings and leave Param as it was,
  // so usaRecibo says nothing about them.
  if (e.argumentos.TipoNota != u"NC") return e.config.tipoDanfe;
  p.Param = LeParamNFCe(e.pastaPrograma());
  return RelatorioNFCe(p.Param);
}

}  // namespace

bool PreparaImpressoras(EmissorNFe& e, ImpressorasDANFE& p, QString* pasta) {
  const QString tipo = e.argumentos.TipoNota;
  const QString modelo = preparaRelatorio(e, p);
  // preparaRelatorio has to run before this test, since it loads Param. An "NF" is checked
  // whatever Param holds, while an "NC" with model 1 goes to the receipt printer and needs no
  // template.
  if (tipo == u"NF" || !p.usaRecibo()) {
    if (!ConfereRelatorioDANFE(p.Relatorio, e.pastaPrograma(), tipo, modelo)) return false;
  }
  const QString emissor = PastaEmissor(e);
  if (QDir(emissor).exists(QStringLiteral("XML_PDF")))
    p.Relatorio.SetPathPDF(QDir(emissor).filePath(QStringLiteral("XML_PDF")));
  if (pasta) *pasta = emissor;
  return true;
}

// Checks the template even when usaRecibo is true, because the preview is drawn by the report
// printer for every model.
bool VisualizarDANFE(EmissorNFe& e, ImpressorasDANFE& p) {
  const QString modelo = preparaRelatorio(e, p);
  if (!ConfereRelatorioDANFE(p.Relatorio, e.pastaPrograma(), e.argumentos.TipoNota, modelo)) return false;
  p.AnexaRelatorio();
  p.Relatorio.ImprimirItens = p.Param.TipoImpressao != u"Resumido";
  p.Relatorio.vTroco = p.Troco;
  p.Relatorio.ViaConsumidor = true;
  ConfereLogotipo(p.Relatorio);
  // Holds a reference to MostrarPreview and its value from before the change, so the forced
  // preview ends with this call even if Imprimir throws. Without it later prints would open the
  // preview too.
  struct Restaura {
    bool& preview;
    bool antes;
    ~Restaura() { preview = antes; }
  } restaura{p.Relatorio.MostrarPreview, p.Relatorio.MostrarPreview};
  p.Relatorio.MostrarPreview = true;
  p.Relatorio.Imprimir(nullptr);
  return true;
}

// Status decides before any printer is prepared: "A" and "T" give a notice, "I" and "C" go on, and
// another status or an invoice not found returns false silently.
bool Reimprimir(EmissorNFe& e, ImpressorasDANFE& p, const QString& numero) {
  if (!e.auditoria.TestaAcesso(QStringLiteral("4.32.02.002"))) return false;
  const QString tipo = e.argumentos.TipoNota;
  const auto r = e.conexao().select(
      QStringLiteral("SELECT NF_NUMNFE, NF_CLIENTE, NF_CAMINHONFE, NF_CHAVEACESSONFE, NF_STATUSNFE FROM NFISCAL WHERE "
                     "NF_EMPRESA = :E AND NF_NUMERO = :N AND NF_TIPO = :T"),
      {{"E", e.argumentos.Empresa}, {"N", numero}, {"T", tipo}});
  if (r.rows.isEmpty()) return false;
  const QString numNFe = r.rows[0][0].toString().trimmed(), cliente = r.rows[0][1].toString().trimmed();
  const QString caminho = vd::mapWindowsPath(r.rows[0][2].toString().trimmed());
  const QString chave = r.rows[0][3].toString().trimmed(), status = r.rows[0][4].toString().trimmed();
  if (status == u"A") {
    funcoes::MensagemSistema(QStringLiteral("Nota Fiscal Eletrônica com status Assinada, não pode ser impressa!"));
    return false;
  }
  if (status == u"T") {
    funcoes::MensagemSistema(QStringLiteral("Nota Fiscal Eletrônica com status Em Digitação, não pode ser impressa!"));
    return false;
  }
  if (status != u"I" && status != u"C") return false;
  QString pasta;
  if (!PreparaImpressoras(e, p, &pasta)) return false;
  const bool noRecibo = tipo == u"NC" && p.usaRecibo();
  // An NF-e's XML is kept under the issuer folder's "XMLs"; the path recorded with the invoice serves when
  // it is not there.
  QString arquivo = caminho;
  // The stored name is the access key followed by "-NFe.xml". The file is looked for only for an
  // "NF"; an "NC" loads the recorded path.
  const QString noEmissor = QDir(pasta).filePath(QStringLiteral("XMLs/") + chave + QStringLiteral("-NFe.xml"));
  if (tipo == u"NF" && QFileInfo::exists(noEmissor)) arquivo = noEmissor;
  p.componente.NotasFiscais().Clear();
  p.componente.NotasFiscais().CarregarArquivo(arquivo);
  const bool cancelada = status == u"C";
  const QString motivo =
      p.componente.NotasFiscais().Count() ? p.componente.NotasFiscais()[0].NFe.procNFe.xMotivo : QString();
  // The printers outlive this call, so the cancelled flags and the background text are cleared on
  // every way out; otherwise the next document would print as cancelled.
  struct Limpa {
    ImpressorasDANFE& p;
    ~Limpa() {
      p.Relatorio.Opcoes.MarcaDaguaMSG.clear();
      p.Relatorio.NFeCancelada = p.Recibo.NFeCancelada = false;
    }
  } limpa{p};
  p.Relatorio.NFeCancelada = p.Recibo.NFeCancelada = cancelada;
  if (cancelada) p.Relatorio.Opcoes.MarcaDaguaMSG = motivo;
  // On the receipt printer a reprint is the consumer copy alone, with no PDF; the report path
  // prints and writes the PDF as well.
  if (noRecibo) {
    imprimeNoRecibo(p, true);
  } else {
    p.AnexaRelatorio();
    ConfereLogotipo(p.Relatorio);
    if (tipo == u"NC" && p.Param.Modelo == 0) p.Relatorio.MostrarPreview = p.Param.MostrarPreview == u"Sim";
    p.Relatorio.Imprimir(nullptr);
    p.Relatorio.ImprimirDANFEPDF(nullptr);
  }
  e.auditoria.LogOperacao({}, cliente,
                          (tipo == u"NF" ? QStringLiteral("Nota Fiscal Eletrônica: ")
                                         : QStringLiteral("Nota Fiscal do Consumidor Eletrônica: ")) +
                              numNFe + QStringLiteral(" Reimpressa"));
  return true;
}

}  // namespace nfevendrino
