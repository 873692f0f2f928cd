/*
 * Keeps the program's settings in INI files: the database choice, one NFeVendrino file per company
 * with the DANFE and environment sections, and the last known service status.
 * CorrigeNFeVendrinoINI turns a single shared file into one per company and belongs before
 * CarregaINI, which would otherwise create a default file for a company that has none. CarregaINI
 * creates, renames or remakes the file as needed and reads it through leDanfe, while GravaDanfeINI
 * writes the same keys back. The key texts, accents included, have to stay identical in
 * criaComPadroes, leDanfe and GravaDanfeINI, or a saved value will not be found again.
 */
#include "nfevendrino/configuracao.h"

#include <QDir>
#include <QFile>
#include <utility>

#include "platform/core/format.h"
#include "platform/core/inifile.h"
#include "shared/connfiles.h"
#include "shared/dialogos.h"

namespace nfevendrino {

namespace {

const QString kDanfe = QStringLiteral("Danfe");
const QString kAmbiente = QStringLiteral("Ambiente");

QString arquivo(const QString& pasta, const QString& nome) {
  return QDir(pasta).filePath(nome);
}

// Writes no margins and no DANFE type, so those keys are missing from a new file until
// GravaDanfeINI saves them. The one decimals setting of the company serves both the quantity and
// the unit value.
void criaComPadroes(const QString& caminho, const DadosEmpresaINI& d) {
  vd::IniFile ini(caminho);
  ini.writeString(kDanfe, QStringLiteral("Email"), d.email);
  ini.writeString(kDanfe, QStringLiteral("Fax"), d.fax);
  ini.writeString(kDanfe, QStringLiteral("Tamanho Fonte"), QStringLiteral("10"));
  ini.writeString(kDanfe, QStringLiteral("Casas Decimais Produto"), d.casasDecimais);
  ini.writeString(kDanfe, QStringLiteral("Casas Decimais Valor Unitario"), d.casasDecimais);
  ini.writeString(kDanfe, QStringLiteral("Numero Cópias"), QStringLiteral("1"));
  ini.writeString(kDanfe, QStringLiteral("Caminho Logo Marca"), d.caminhoLogo);
  ini.writeString(kDanfe, QStringLiteral("Formulário Contínuo"), QStringLiteral("False"));
  ini.writeString(kDanfe, QStringLiteral("Imprimir Desc. Porcentagem"), QStringLiteral("False"));
  ini.writeString(kDanfe, QStringLiteral("Imprimir Detalhamento Específico"), QStringLiteral("True"));
  ini.writeString(kDanfe, QStringLiteral("Imprimir Total Líquido"), QStringLiteral("False"));
  ini.writeString(kDanfe, QStringLiteral("Site"), d.site);
  ini.writeString(kAmbiente, QStringLiteral("Homologação"), QStringLiteral("False"));
  ini.writeString(kAmbiente, QStringLiteral("Produção"), QStringLiteral("True"));
}

// A margin as the DANFE reads it: comma or point decimals, two places; anything else gives the fallback.
double margem(const vd::IniFile& ini, const QString& chave, double padrao) {
  // Points become commas before the conversion, so "0.75" and "0,75" both give 0.75.
  QString t = ini.readString(kDanfe, chave).trimmed();
  t.replace(u'.', u',');
  const auto v = vd::strToFloat(t);
  return v ? vd::roundDecimalText(*v, 2) : padrao;
}

void leDanfe(const vd::IniFile& ini, const QString& tipoNota, ConfiguracaoNFe& c) {
  c.email = ini.readString(kDanfe, QStringLiteral("Email"));
  c.fax = ini.readString(kDanfe, QStringLiteral("Fax"));
  c.tamanhoFonte = ini.readString(kDanfe, QStringLiteral("Tamanho Fonte"));
  c.copias = ini.readString(kDanfe, QStringLiteral("Numero Cópias"));
  c.caminhoLogo = ini.readString(kDanfe, QStringLiteral("Caminho Logo Marca"));
  c.site = ini.readString(kDanfe, QStringLiteral("Site"));
  const QString qtd = ini.readString(kDanfe, QStringLiteral("Casas Decimais Produto"));
  // Only 2, 3 or 4 is accepted; with any other text the field keeps the value it already had.
  if (qtd == u"2" || qtd == u"3" || qtd == u"4") c.casasDecimaisProduto = qtd.toInt();
  const QString vu = ini.readString(kDanfe, QStringLiteral("Casas Decimais Valor Unitario"));
  // One digit from 2 to 6: "6" is taken, while "7" and "10" leave the field as it was.
  if (vu.size() == 1 && vu[0] >= u'2' && vu[0] <= u'6') c.casasDecimaisValorUnitario = vu.toInt();
  // Only the exact text "True" switches an option on; "true", "1" or a missing key reads as off.
  auto liga = [&](const char* chave) { return ini.readString(kDanfe, QString::fromUtf8(chave)) == u"True"; };
  c.formularioContinuo = liga("Formulário Contínuo");
  c.imprimeDescPorcentagem = liga("Imprimir Desc. Porcentagem");
  c.imprimeDetalhamento = liga("Imprimir Detalhamento Específico");
  c.imprimeTotalLiquido = liga("Imprimir Total Líquido");
  c.margemDireita = margem(ini, QStringLiteral("Margem Direita"), 0.51);
  c.margemEsquerda = margem(ini, QStringLiteral("Margem Esquerda"), 0.6);
  c.margemInferior = margem(ini, QStringLiteral("Margem Inferior"), 0.8);
  c.margemSuperior = margem(ini, QStringLiteral("Margem Superior"), 0.8);
  // Each document type has its own key, so NF-e and NFC-e can use different templates in the same
  // file.
  c.tipoDanfe =
      ini.readString(kDanfe, tipoNota == u"NC" ? QStringLiteral("Tipo Danfe NFCe") : QStringLiteral("Tipo Danfe NFe"));
}

}  // namespace

ConfigBanco LeConfigBanco(const QString& pasta) {
  ConfigBanco c;
  const QString caminho = arquivo(pasta, QString::fromLatin1(vd::connfiles::kConfigBanco));
  // Without the file the database is taken to be Paradox, and the other fields keep their initial
  // values.
  if (!QFile::exists(caminho)) {
    c.TipoBanco = QString::fromLatin1(vd::connfiles::kKindParadox);
    return c;
  }
  const vd::IniFile ini(caminho);
  c.NomeBanco = ini.readString(QStringLiteral("BANCO"), QStringLiteral("Nome"));
  c.TipoBanco = c.NomeBanco;
  // User, password and application folder come from the Firebird section whatever kind the file
  // names.
  const QString fb = QString::fromLatin1(vd::connfiles::kKindFirebird);
  c.UsuarioBanco = ini.readString(fb, QStringLiteral("User_Name"));
  c.SenhaBanco = ini.readString(fb, QStringLiteral("Password"));
  c.CaminhoApp = ini.readString(fb, QStringLiteral("CaminhoApp"));
  return c;
}

// Zero counts as "not set", so a margin of exactly 0 cannot be kept through this call. The
// defaults come from a fresh ConfiguracaoNFe, which keeps them in one place.
void MargensPadrao(ConfiguracaoNFe& c) {
  const ConfiguracaoNFe padrao;
  for (auto [margem, valor] :
       {std::pair{&c.margemDireita, padrao.margemDireita}, std::pair{&c.margemEsquerda, padrao.margemEsquerda},
        std::pair{&c.margemInferior, padrao.margemInferior}, std::pair{&c.margemSuperior, padrao.margemSuperior}})
    if (*margem == 0) *margem = valor;
}

// Company "01" gives "NFeVendrino01.ini"; an empty code would give the name of the shared file
// that CorrigeNFeVendrinoINI moves away.
QString NomeArquivoINI(const QString& empresa) {
  return QStringLiteral("NFeVendrino") + empresa + QStringLiteral(".ini");
}

// With several companies, a source file is copied to NFeVendrinoOLD.ini and from there to each
// company that has no file yet. If only NFeVendrino01.ini exists for companies 01 and 02, it
// becomes the source and 02 receives its copy; 01 is left untouched.
void CorrigeNFeVendrinoINI(const QString& pasta, const QStringList& empresas) {
  const QString unico = arquivo(pasta, QStringLiteral("NFeVendrino.ini"));
  if (empresas.size() < 2) {
    // QFile::rename does not overwrite, so if the company already has its own file, that file
    // stays and the shared one remains beside it.
    if (!empresas.isEmpty() && QFile::exists(unico)) QFile::rename(unico, arquivo(pasta, NomeArquivoINI(empresas[0])));
    return;
  }
  QString origem;
  if (QFile::exists(unico)) {
    origem = unico;
  } else {
    for (const QString& e : empresas)
      if (QFile::exists(arquivo(pasta, NomeArquivoINI(e)))) {
        origem = arquivo(pasta, NomeArquivoINI(e));
        break;
      }
  }
  if (origem.isEmpty()) return;
  const QString old = arquivo(pasta, QStringLiteral("NFeVendrinoOLD.ini"));
  // An OLD file from an earlier run is kept and then serves as the source below in place of
  // `origem`.
  if (!QFile::exists(old)) QFile::copy(origem, old);
  for (const QString& e : empresas) {
    const QString destino = arquivo(pasta, NomeArquivoINI(e));
    if (!QFile::exists(destino)) QFile::copy(old, destino);
  }
  // Has to follow the copying, since the shared file may be the source of the OLD file. When it
  // does not exist the call has no effect.
  QFile::remove(unico);
}

// Makes at most two attempts: the second is for a file removed because its environment could not
// be read. A new default file has "Produção" set to "True", so the second pass can then succeed.
// Without `comAmbiente` the environment section is not looked at and the first pass returns.
ResultadoCarga CarregaINI(const QString& pasta, const QString& empresa, const QString& tipoNota,
                          const DadosEmpresaINI& dados, bool comAmbiente, bool producaoAtual) {
  ResultadoCarga r;
  const QString caminho = arquivo(pasta, NomeArquivoINI(empresa));
  const QString antigo = arquivo(pasta, QStringLiteral("NFeOld.ini"));
  for (int tentativa = 0; tentativa < 2; ++tentativa) {
    if (!QFile::exists(caminho) && !QFile::exists(antigo)) {
      try {
        criaComPadroes(caminho, dados);
      } catch (const std::exception&) {
        QFile::remove(caminho);  // a file cut short is no settings file
      }
    } else if (!QFile::exists(caminho)) {
      // The old file's name carries no company, so the first company loaded without a file of its
      // own takes it over, and later ones no longer find it.
      QFile::rename(antigo, caminho);
    }
    // Neither creating nor renaming produced a file; a second attempt would meet the same state,
    // so the user is told and the caller sees `encontrado` false.
    if (!QFile::exists(caminho)) {
      vd::messageBox(QStringLiteral("ATENÇÃO! Arquivo de configuração NFeVendrino.ini não encontrado na pasta do "
                                    "sistema. Por favor verifique!"),
                     vd::applicationTitle(), vd::BoxIcon::Error);
      r.encontrado = false;
      return r;
    }
    const vd::IniFile ini(caminho);
    leDanfe(ini, tipoNota, r.config);
    // The caller's environment is the starting value and stands unless the file gives a readable
    // one.
    r.config.producao = producaoAtual;
    if (!comAmbiente) return r;
    const QString producao = ini.readString(kAmbiente, QStringLiteral("Produção"));
    // "Produção" alone decides; "Homologação" is written for the file's sake but not read here.
    // Anything but the exact "True" or "False" counts as broken.
    if (producao == u"True" || producao == u"False") {
      r.config.producao = producao == u"True";
      return r;
    }
    // A broken environment section: the file is made again with the defaults.
    QFile::remove(caminho);
  }
  return r;
}

// Texts are written as given, without a range check; leDanfe does the filtering on the next load,
// so a decimals value of "9" would be stored and then ignored. Only the template key of the
// current type is written.
void GravaDanfeINI(const QString& pasta, const QString& empresa, const QString& tipoNota, const TextosDanfe& t,
                   bool producao) {
  vd::IniFile ini(arquivo(pasta, NomeArquivoINI(empresa)));
  const auto simNao = [](bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); };
  const std::pair<const char*, QString> danfe[] = {
      {"Email", t.email},
      {"Fax", t.fax},
      {"Tamanho Fonte", t.tamanhoFonte},
      {"Casas Decimais Produto", t.casasDecimaisProduto},
      {"Casas Decimais Valor Unitario", t.casasDecimaisValorUnitario},
      {"Numero Cópias", t.copias},
      {"Caminho Logo Marca", t.caminhoLogo},
      {"Formulário Contínuo", simNao(t.formularioContinuo)},
      {"Imprimir Desc. Porcentagem", simNao(t.imprimeDescPorcentagem)},
      {"Imprimir Detalhamento Específico", simNao(t.imprimeDetalhamento)},
      {"Imprimir Total Líquido", simNao(t.imprimeTotalLiquido)},
      {"Site", t.site},
      {"Margem Direita", t.margemDireita},
      {"Margem Esquerda", t.margemEsquerda},
      {"Margem Inferior", t.margemInferior},
      {"Margem Superior", t.margemSuperior},
      {tipoNota == u"NC" ? "Tipo Danfe NFCe" : "Tipo Danfe NFe", t.tipoDanfe},
  };
  // The two environment keys are written as opposites from the one flag, so they cannot both be
  // "True".
  ini.writeString(kAmbiente, QStringLiteral("Homologação"), simNao(!producao));
  ini.writeString(kAmbiente, QStringLiteral("Produção"), simNao(producao));
  for (const auto& [chave, valor] : danfe) ini.writeString(kDanfe, QString::fromUtf8(chave), valor);
}

bool CriaPastasEmissorNFe(const QString& pasta) {
  bool ok = QDir().mkpath(pasta);
  // mkpath stands before `&& ok` so that every subfolder is tried even after one has failed; the
  // other way round, the first failure would skip the rest. Folders that already exist count as
  // success, and one message covers all failures.
  for (const char* sub : {"PathCan", "PathDPEC", "PathInu", "PathEvento", "XMLs", "XML_PDF"})
    ok = QDir(pasta).mkpath(QString::fromLatin1(sub)) && ok;
  if (!ok)
    funcoes::MensagemSistema(
        QStringLiteral("Não foi possível criar o diretório de Arquivos Emissor NFe, Por Favor Verifique!"));
  return ok;
}

// Overwrites the previous status, so the file holds only the latest result: "1" when the service
// answered, "0" otherwise.
void GravaStatusServico(const QString& pastaPrograma, bool online) {
  vd::IniFile(arquivo(pastaPrograma, QStringLiteral("WebServSt.ini")))
      .writeString(QStringLiteral("WebServSt"), QStringLiteral("ServerOn"),
                   online ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace nfevendrino
