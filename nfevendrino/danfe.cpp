/*
 * Carries a company's settings to a DANFE printer, checks the template and the logo on disk, and
 * prints. The printer object is the shared state: the settings are copied into it, then the
 * template path, and the print uses what it holds. ImprimirNF repeats the logo check itself but
 * not the template check, so a caller has to run that one first and stop when it returns false.
 */
#include "nfevendrino/danfe.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

#include "shared/dialogos.h"

namespace nfevendrino {

namespace {

// A size or count of the settings file: a whole number above zero, else nothing (a text typed into the file by
// hand must not print no copy or an invisible font).
std::optional<int> positivo(const QString& texto) {
  // The flag separates a failed conversion from a real number. " 3 " gives 3, while "", "0", "-1"
  // and "2,5" give nothing.
  bool ok = false;
  const int v = texto.trimmed().toInt(&ok);
  return ok && v > 0 ? std::optional<int>(v) : std::nullopt;
}

}  // namespace

void ConfiguraDanfeComum(vd::nfe::TOrbeNFeDANFEBase& danfe, const ConfiguracaoNFe& config) {
  danfe.Email = config.email;
  danfe.Fax = config.fax;
  danfe.CasasDecimais.SetqCom(config.casasDecimaisProduto);
  danfe.CasasDecimais.SetvUnCom(config.casasDecimaisValorUnitario);
  // Without a valid number the printer keeps the count it already had.
  if (const auto n = positivo(config.copias)) danfe.NumCopias = *n;
  danfe.Logo = config.caminhoLogo;
}

// The margins are copied as they are; a zero is not replaced here, which is the task of
// MargensPadrao.
void ConfiguraDanfe(vd::nfe::TOrbeNFeDANFEFR& danfe, const ConfiguracaoNFe& config) {
  ConfiguraDanfeComum(danfe, config);
  if (const auto n = positivo(config.tamanhoFonte)) danfe.TamanhoFonte_DemaisCampos = *n;
  danfe.FormularioContinuo = config.formularioContinuo;
  danfe.ImprimirDescPorc = config.imprimeDescPorcentagem;
  danfe.ImprimirDetalhamentoEspecifico = config.imprimeDetalhamento;
  danfe.ImprimirTotalLiquido = config.imprimeTotalLiquido;
  danfe.Site = config.site;
  danfe.MargemDireita = config.margemDireita;
  danfe.MargemEsquerda = config.margemEsquerda;
  danfe.MargemInferior = config.margemInferior;
  danfe.MargemSuperior = config.margemSuperior;
}

// FastFile changes only when both checks pass, so a failure leaves the earlier template in place.
bool ConfereRelatorioDANFE(vd::nfe::TOrbeNFeDANFEFR& danfe, const QString& pastaPrograma, const QString& tipoNota,
                           const QString& tipoDanfe) {
  const QDir programa(pastaPrograma);
  if (!programa.exists(QStringLiteral("Report"))) {
    funcoes::MensagemSistema(QStringLiteral("Atenção!\rDiretório [Report] não existe no seguinte caminho: \r\n") +
                             QDir::toNativeSeparators(programa.absolutePath()) +
                             QStringLiteral(".\r\nCrie o diretório antes de continuar."));
    return false;
  }
  QString nome = tipoDanfe.trimmed();
  // Type "NC" with a blank kind gives "Report/DANFeNFCeA4.fr3"; another type with a blank kind
  // gives "Report/DANFeRetrato.fr3".
  if (nome.isEmpty()) nome = tipoNota == u"NC" ? QStringLiteral("DANFeNFCeA4") : QStringLiteral("DANFeRetrato");
  const QString arquivo = programa.filePath(QStringLiteral("Report/") + nome + QStringLiteral(".fr3"));
  if (!QFileInfo::exists(arquivo)) {
    funcoes::MensagemSistema(QStringLiteral("Atenção!\rArquivo [") + nome +
                             QStringLiteral(".fr3] não existe no seguinte caminho: \r\n") +
                             QDir::toNativeSeparators(programa.filePath(QStringLiteral("Report"))) +
                             QStringLiteral(".\r\nCopie o arquivo para o diretório antes de continuar."));
    return false;
  }
  danfe.FastFile = arquivo;
  return true;
}

// A blank logo is accepted without notice, and the ESCPOS printer is left out of the check.
void ConfereLogotipo(vd::nfe::TOrbeNFeDANFEBase& danfe) {
  if (danfe.Logo.trimmed().isEmpty() || danfe.ClassName() == u"TOrbeNFeDANFeESCPOS") return;
  const QString inicio = QStringLiteral("Atenção!\rLogotipo configurado na paleta [Conf. Certificado / Danfe] ");
  const QString fim = QStringLiteral(
      "\r\nPara não bloquear a impressão o arquivo será removido temporáriamente, após a impressão configure um "
      "Logotipo válido");
  if (!QFileInfo::exists(danfe.Logo))
    funcoes::MensagemSistema(inicio + QStringLiteral("não existe.") + fim);
  else if (danfe.Logo.right(4).toUpper() != u".BMP")
    funcoes::MensagemSistema(inicio + QStringLiteral("está fora do padrão de tipo aceito (.BMP).") + fim);
  else
    return;
  // Reached after either notice. The printer stays without a logo until the settings are applied
  // to it again.
  danfe.Logo.clear();
}

void ImprimirNF(vd::nfe::TOrbeNFeDANFEFR& danfe, bool gravaPDF) {
  // Must come before printing, because it may clear the logo that the print and the PDF would use.
  ConfereLogotipo(danfe);
  danfe.Imprimir(nullptr);
  if (gravaPDF) danfe.ImprimirDANFEPDF(nullptr);
}

}  // namespace nfevendrino
