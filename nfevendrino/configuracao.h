#pragma once
// The issuing program's settings: the database kind from "ConfigBanco.ini", the per-company settings file
// "NFeVendrino" + company + ".ini" (created with defaults, migrated from the older single files), the issuer
// folders and the service-status file the counter sale reads.
#include <QString>
#include <QStringList>

namespace nfevendrino {

struct ConfigBanco {
  QString TipoBanco;  // "VENDRINOfb" or "VENDRINOpdx" (no file: Paradox)
  QString NomeBanco;
  QString UsuarioBanco;
  QString SenhaBanco;  // never logged
  QString CaminhoApp;
};
ConfigBanco LeConfigBanco(const QString& pasta);

// Defaults the company row gives a new settings file.
struct DadosEmpresaINI {
  QString email, fax, caminhoLogo, site;
  QString casasDecimais;  // MASCVALORPRO of the installation row
};

// The DANFE and environment settings of one company as the form holds them.
struct ConfiguracaoNFe {
  QString email, fax, tamanhoFonte = QStringLiteral("10"), copias, caminhoLogo, site;
  int casasDecimaisProduto = 2;        // 2..4
  int casasDecimaisValorUnitario = 2;  // 2..6
  bool formularioContinuo = false, imprimeDescPorcentagem = false, imprimeDetalhamento = true,
       imprimeTotalLiquido = false;
  double margemDireita = 0.51, margemEsquerda = 0.6, margemInferior = 0.8, margemSuperior = 0.8;
  QString tipoDanfe;
  bool producao = true;
};

// A page that loads the DANFE settings takes a margin of zero for one never set: the default margin.
void MargensPadrao(ConfiguracaoNFe& c);

QString NomeArquivoINI(const QString& empresa);

// Takes the older single settings file over for each company of the database (listed in query order).
void CorrigeNFeVendrinoINI(const QString& pasta, const QStringList& empresas);

struct ResultadoCarga {
  bool encontrado = true;  // false: no file and nothing to take over (the program ends after the notice)
  ConfiguracaoNFe config;
};
// Loads the company's settings file, creating it with the defaults when missing (or taking "NFeOld.ini"
// over); a file whose "Ambiente" section is broken is made again with the defaults. With `comAmbiente` false
// the environment choice `atual` is kept.
ResultadoCarga CarregaINI(const QString& pasta, const QString& empresa, const QString& tipoNota,
                          const DadosEmpresaINI& dados, bool comAmbiente = true, bool producaoAtual = true);

// The DANFE settings group's values as the operator left them (numbers and margins as typed).
struct TextosDanfe {
  QString email, fax, tamanhoFonte, casasDecimaisProduto, casasDecimaisValorUnitario, copias, caminhoLogo, site;
  bool formularioContinuo = false, imprimeDescPorcentagem = false, imprimeDetalhamento = true,
       imprimeTotalLiquido = false;
  QString margemDireita, margemEsquerda, margemInferior, margemSuperior;
  QString tipoDanfe;  // under the type's own key
};
// Writes the company's "Danfe" section and the environment into its settings file; the other keys stay.
void GravaDanfeINI(const QString& pasta, const QString& empresa, const QString& tipoNota, const TextosDanfe& t,
                   bool producao);

// The issuer folder with its subfolders; false when one could not be made (after the notice).
bool CriaPastasEmissorNFe(const QString& pasta);
// "WebServSt.ini" [WebServSt] ServerOn "1"/"0" in the program folder.
void GravaStatusServico(const QString& pastaPrograma, bool online);

}  // namespace nfevendrino
