// Configuration, services table, file writing, SOAP base and utility routines of the document layer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include "nfe/document/signing/dfeutil.h"
#include "nfe/document/signing/tests/fixtures.h"
#include "nfe/document/ws/dfewebservice.h"
#include "nfe/document/ws/orbenfe.h"
#include "platform/core/clock.h"
#include "platform/core/paths.h"

using namespace vd::nfe;

namespace {

// Gives a test a component rooted in its own temporary folder. The program folder is pointed at
// dir before TOrbeNFe is built, so that default paths such as Docs/ and OrbeNFeServicos.ini land
// under it. dir is declared before nfe, so the component is destroyed while its folder still
// exists. setProgramFolder belongs to no object: with two instances alive, the one built last
// decides the folder.
struct Componente {
  QTemporaryDir dir;
  std::unique_ptr<TOrbeNFe> nfe;
  QStringList log;
  Componente() {
    vd::setProgramFolder(dir.path());
    nfe = std::make_unique<TOrbeNFe>();
    // The handler records the message and leaves the flag alone, so the error still reaches the
    // caller as an exception. It captures this, which ties it to the place where the struct was
    // built.
    nfe->OnGerarLog = [this](const QString& l, bool&) { log << l; };
  }
  TConfiguracoesNFe& cfg() { return nfe->Configuracoes(); }
};

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison with the expected text.
QString ler(const QString& p) {
  QFile f(p);
  f.open(QIODevice::ReadOnly);
  return QString::fromUtf8(f.readAll());
}

}  // namespace

// Each value is read back through its getter and, where the component forwards it, through SSL()
// as well, since the connection works from that second copy.
TEST(Configuracao, SettersDeriveNormaliseAndForward) {
  Componente c;
  TWebServicesConf& ws = c.cfg().WebServices();
  // Zero and negative counts become the default of 5, while a positive count such as 7 is kept.
  for (auto [dado, esperado] : {std::pair{0, 5}, {-3, 5}, {7, 7}}) {
    ws.SetTentativas(dado);
    EXPECT_EQ(ws.Tentativas(), esperado);
  }
  // An interval below the minimum is raised, not refused: 200 becomes 1000.
  ws.SetIntervaloTentativas(200);
  EXPECT_EQ(ws.IntervaloTentativas(), 1000u);
  // The state code is matched case-sensitively. "mg" is not recognised and leaves SP with its code
  // 35, whereas "MG" is accepted and gives 31.
  ws.SetUF("mg");
  EXPECT_EQ(ws.UF(), "SP");
  EXPECT_EQ(ws.UFCodigo(), 35);
  ws.SetUF("MG");
  EXPECT_EQ(ws.UFCodigo(), 31);
  // No environment was set, so this pins the default: 2, homologation. A fresh configuration must
  // not point at production.
  EXPECT_EQ(ws.AmbienteCodigo(), 2);
  ws.SetProxyHost("proxy.local");
  EXPECT_EQ(c.nfe->SSL().ProxyHost, "proxy.local");
  ws.SetTimeOut(9000);
  EXPECT_EQ(c.nfe->SSL().TimeOut, 9000);

  TGeralConfNFe& g = c.cfg().Geral();
  // The identifier always ends up with six digits: "12" is padded on the left with zeros, text
  // that is not a number becomes all zeros, and "12345678" keeps its first six digits.
  for (auto [dado, esperado] : {std::pair{"12", "000012"}, {"abc", "000000"}, {"12345678", "123456"}}) {
    g.SetIdCSC(dado);
    EXPECT_EQ(g.IdCSC(), esperado) << dado;
  }
  g.SetCSC("  segredo  ");
  EXPECT_EQ(g.CSC(), "segredo");
  EXPECT_EQ(g.FormaEmissaoCodigo(), 1);
  g.SetFormaEmissao(teSVCRS);
  EXPECT_EQ(g.FormaEmissaoCodigo(), 7);
  // A format without any marker would lose the message, so the default format takes its place. One
  // marker is enough for a custom format to be accepted, as "%MSG%!" shows.
  g.SetFormatoAlerta("sem marcadores");
  EXPECT_EQ(g.FormatoAlerta(), "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
  g.SetFormatoAlerta("%MSG%!");
  EXPECT_EQ(g.FormatoAlerta(), "%MSG%!");
  EXPECT_EQ(c.nfe->SSL().SSLLib(), libCapicomDelphiSoap);

  TCertificadosConf& cert = c.cfg().Certificados();
  // Serial numbers are often pasted with spaces and in lower case. They are normalised before
  // being stored and forwarded, so both copies compare equal.
  cert.SetNumeroSerie("0a 1b 2c 3d");
  EXPECT_EQ(cert.NumeroSerie(), "0A1B2C3D");
  EXPECT_EQ(c.nfe->SSL().NumeroSerie(), "0A1B2C3D");
  // Unlike the serial number, the password keeps its inner space. LerSenha must give back exactly
  // what was set.
  cert.SetSenha("minha senha");
  EXPECT_EQ(cert.Senha(), "minha senha");
  EXPECT_EQ(c.nfe->SSL().LerSenha(), "minha senha");
  cert.SetModuloPKCS11("/opt/leitor/libpkcs11.so");
  EXPECT_EQ(c.nfe->SSL().ModuloPKCS11, "/opt/leitor/libpkcs11.so");
}

// TimeOut is the exception here: b keeps its own default of 5000 although a holds 1234. The other
// values set on a arrive in b.
TEST(Configuracao, CopiarFollowsTheSettersAndSkipsTimeOut) {
  Componente a, b;
  a.cfg().WebServices().SetUF("RS");
  a.cfg().WebServices().SetTimeOut(1234);
  a.cfg().WebServices().SetTentativas(9);
  a.cfg().Certificados().SetSenha("x1");
  a.cfg().Arquivos().SetPathSalvar("/tmp/a");
  b.cfg().Copiar(a.cfg());
  EXPECT_EQ(b.cfg().WebServices().UF(), "RS");
  // The numeric code is derived from the state, so it must change along with the copied "RS" and
  // not stay at the value of b's former state.
  EXPECT_EQ(b.cfg().WebServices().UFCodigo(), 43);
  EXPECT_EQ(b.cfg().WebServices().Tentativas(), 9);
  EXPECT_EQ(b.cfg().WebServices().TimeOut(), 5000);
  EXPECT_EQ(b.cfg().Certificados().Senha(), "x1");
  // The setter of a already added the final slash. Copying the path must not add a second one.
  EXPECT_EQ(b.cfg().Arquivos().PathSalvar(), "/tmp/a/");
}

TEST(Configuracao, FoldersOfDocuments) {
  Componente c;
  // Today is fixed in December while the document below is dated November, so the folder name
  // tells which of the two dates was used: 202612 or 202611. The clock is shared by the whole
  // process and is put back at the end of the test.
  vd::setClock(std::make_shared<vd::FixedClock>(QDateTime(QDate(2026, 12, 16), QTime(9, 0))));
  TArquivosConfNFe& a = c.cfg().Arquivos();
  EXPECT_EQ(a.PathSalvar(), c.dir.path() + "/Docs/");
  // Outer spaces are trimmed and a final slash is added, so callers can append a name directly.
  a.SetPathSalvar("  " + c.dir.path() + "/Saida  ");
  EXPECT_EQ(a.PathSalvar(), c.dir.path() + "/Saida/");
  EXPECT_EQ(a.IniServicos(), c.dir.path() + "/OrbeNFeServicos.ini");
  a.SetPathSchemas("C:\\Vendrino\\Schemas");
  EXPECT_EQ(a.PathSchemas(), vd::mapWindowsPath("C:\\Vendrino\\Schemas") + "/");

  // With the three switches on, the folder is built in the order base, CNPJ, year and month,
  // literal.
  a.SepararPorMes = true;
  a.SepararPorCNPJ = true;
  a.AdicionarLiteral = true;
  const QDateTime dia(QDate(2026, 11, 3), QTime(10, 0));
  // The CNPJ is reduced to its digits before it becomes a folder name; its slash would otherwise
  // create an extra level. PathNFe is still empty here, so PathSalvar serves as the base.
  EXPECT_EQ(a.PastaNFe(dia, "12.345.678/0001-95", 55), c.dir.path() + "/Saida/12345678000195/202611/NFe");
  // A base that already names the month and ends with the literal gets neither again.
  a.PathNFe = c.dir.path() + "/x202611/NFe";
  a.SepararPorCNPJ = false;
  // The month is recognised even inside a longer name: "x202611" already contains 202611, so no
  // further month folder is added.
  EXPECT_EQ(a.PastaNFe(dia, "", 55), c.dir.path() + "/x202611/NFe");
  // Asking for the folder also creates it, so a caller can write into it straight away.
  EXPECT_TRUE(QDir(c.dir.path() + "/x202611/NFe").exists());
  // A zero date takes the month of today.
  EXPECT_EQ(a.PastaInutilizacao(""), c.dir.path() + "/Saida/202612/Inu");
  // A name from a reply never leaves the download folder.
  a.SepararPorMes = false;
  a.DownloadNFe.SepararPorNome = true;
  // The slashes of the name turn into spaces and the accents are dropped, so "../../" becomes part
  // of one harmless folder name. The month is switched off, but the literal "Down" is still added.
  EXPECT_EQ(a.PastaDownload("../../Fornecedor Ação", "", QDateTime()),
            c.dir.path() + "/Saida/.. .. Fornecedor Acao/Down");
  vd::setClock(nullptr);
}

// Runs with no OrbeNFeServicos.ini in the program folder, so the lookups are answered from the
// built-in table.
TEST(TabelaServicos, LookupsOfTheBuiltInTable) {
  Componente c;
  c.cfg().Arquivos().SetPathSchemas(fixtures::schemaFolder());
  const QString tabela = TabelaServicosEmbutida("OrbeNFeServicos");
  // Counts the lines that open with a bracket, which are the section headers. The next test
  // expects the same number, so adding or removing a section means changing both.
  EXPECT_EQ(tabela.count(QRegularExpression("^\\[", QRegularExpression::MultilineOption)), 122);

  // One lookup: pedida is the version asked for, versao the one expected back. urlContem is a
  // fragment, so the test does not depend on the full address.
  struct Caso {
    QString prefixo, lugar;
    TdfeTipoAmbiente amb;
    QString servico;
    double pedida;
    QString urlContem;  // empty: no URL
    double versao;
  };
  // The rows also cover a state served from another host (RJ at svrs.rs.gov.br), a version with no
  // entry (3.00), and a service whose schema has its own numbering: AN is asked for 3.10 and
  // answers 1.01.
  const QList<Caso> casos = {
      // Table 2.00 and a 3.10 schema: the message goes in the version its schema validates.
      {"NFe", "MG", taProducao, "NfeStatusServico", 3.10, "https://nfe.fazenda.mg.gov.br/nfe2/services/NfeStatus2",
       3.10},
      {"NFe", "SP", taHomologacao, "NfeStatusServico", 3.10, "https://homologacao.nfe.fazenda.sp.gov.br/ws/", 3.10},
      {"NFe", "RJ", taProducao, "NfeAutorizacao", 3.10, "https://nfe.svrs.rs.gov.br/ws/NfeAutorizacao/", 3.10},
      {"NFe", "ES", taProducao, "NfeConsultaCadastro", 2.00, "https://app.sefaz.es.gov.br/", 2.00},
      {"NFCe", "MG", taProducao, "NfeAutorizacao", 3.10, "", 0},
      {"NFe", "MG", taProducao, "NfeConsultaCadastro", 2.00, "nfe.fazenda.mg.gov.br/nfe2/services/cadconsultacadastro2",
       2.00},
      {"NFCe", "SP", taHomologacao, "URL-QRCode", 0,
       "homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/ConsultaQRCode.aspx", 0},
      {"NFe", "SP", taProducao, "NfeRetAutorizacao", 3.10, "https://nfe.fazenda.sp.gov.br/ws/nferetautorizacao.asmx",
       3.10},
      {"NFe", "SP", taProducao, "NfeRetAutorizacao", 3.00, "", 0},
      {"NFe", "AN", taProducao, "NFeDistribuicaoDFe", 3.10,
       "nfe.fazenda.gov.br/NFeDistribuicaoDFe/NFeDistribuicaoDFe.asmx", 1.01},
  };
  for (const Caso& k : casos) {
    // ObterServicoParams takes the version by reference and may overwrite it with the one really
    // used, so each case works on a copy.
    double v = k.pedida;
    QString url;
    c.nfe->ObterServicoParams(k.prefixo, k.lugar, k.amb, k.servico, v, url);
    SCOPED_TRACE((k.prefixo + " " + k.lugar + " " + k.servico).toStdString());
    if (k.urlContem.isEmpty()) {
      EXPECT_TRUE(url.isEmpty()) << url.toStdString();
    } else {
      EXPECT_TRUE(url.contains(k.urlContem)) << url.toStdString();
    }
    // The excluded rows are those that carry 0 in versao. There the 0 is a filler, not an expected
    // result.
    if (!k.servico.startsWith("URL") && !(k.prefixo == "NFCe" && k.lugar == "MG") && k.pedida != 3.00) {
      EXPECT_DOUBLE_EQ(v, k.versao);
    }
  }
}

// Walks the table as plain text, without the component's own lookup, so an entry that no other
// test asks for is checked too.
TEST(TabelaServicos, EveryAddressOfTheBuiltInTableIsAWellFormedUrl) {
  const QStringList linhas = TabelaServicosEmbutida("OrbeNFeServicos").split('\n');
  // A section is named model, place and environment, with P or H at the end, as in NFe_SP_H. The
  // place may have a second part after a hyphen.
  static const QRegularExpression secaoRe("^\\[(NFe|NFCe)_[A-Z]+(-[A-Z]+)?_[PH]\\]$");
  // A service key ends in its version, with one digit before the point and one or two after it, as
  // in NfeStatusServico_3.10.
  static const QRegularExpression chaveRe("^[A-Za-z]+_\\d\\.\\d{1,2}$");
  QStringList secoes, usados;
  QString secao;
  int enderecos = 0;
  for (const QString& bruta : linhas) {
    const QString l = bruta.trimmed();
    if (l.isEmpty() || l.startsWith(';')) continue;
    if (l.startsWith('[')) {
      EXPECT_TRUE(secaoRe.match(l).hasMatch()) << l.toStdString();
      secao = l.mid(1, l.size() - 2);
      // A repeated section would leave it unclear which of the two a lookup reads.
      EXPECT_FALSE(secoes.contains(secao)) << l.toStdString();
      secoes << secao;
      continue;
    }
    SCOPED_TRACE((secao + " " + l).toStdString());
    // An entry above the first header would belong to no section. The test stops here because the
    // checks below compare the entry with its section.
    ASSERT_FALSE(secao.isEmpty());
    const qsizetype igual = l.indexOf('=');
    ASSERT_GT(igual, 0);
    // The split is at the first equals sign, so an address with a query string keeps its own
    // equals signs.
    const QString chave = l.left(igual), valor = l.mid(igual + 1);
    // "Usar" names another section to take the addresses from. A redirect may not cross from NFe
    // to NFCe or from P to H, or a test document could reach production. The targets are collected
    // and looked up after the loop, because a target may stand further down in the table.
    if (chave == "Usar") {
      usados << valor;
      EXPECT_EQ(valor.section('_', 0, 0), secao.section('_', 0, 0));  // same model
      EXPECT_EQ(valor.section('_', -1), secao.section('_', -1));      // same environment
      continue;
    }
    ++enderecos;
    // Strict mode rejects a malformed address; the default mode would quietly correct it.
    const QUrl url(valor, QUrl::StrictMode);
    EXPECT_TRUE(url.isValid()) << url.errorString().toStdString();
    EXPECT_FALSE(valor.contains(' '));
    EXPECT_TRUE(url.host().endsWith(".gov.br")) << url.host().toStdString();
    // QUrl answers -1 when the address names no port.
    EXPECT_TRUE(url.userInfo().isEmpty() && url.port() == -1 && url.fragment().isEmpty());
    // These two are pages opened by consumers from a printed receipt, so they belong to NFCe
    // sections and may use plain HTTP.
    if (chave == "URL-QRCode" || chave == "URL-ConsultaNFCe") {
      EXPECT_TRUE(secao.startsWith("NFCe_"));
      EXPECT_TRUE(url.scheme() == "http" || url.scheme() == "https") << valor.toStdString();
    } else {
      // Services carry signed fiscal documents and the client certificate: never plain HTTP.
      EXPECT_TRUE(chaveRe.match(chave).hasMatch());
      EXPECT_EQ(url.scheme(), "https") << valor.toStdString();
      EXPECT_FALSE(url.path().isEmpty() || url.path() == "/");
    }
  }
  EXPECT_EQ(secoes.size(), 122);
  // Guards against a parsing slip that would skip the entries and let the checks above pass on
  // nothing.
  EXPECT_GT(enderecos, 300);
  for (const QString& u : usados) EXPECT_TRUE(secoes.contains(u)) << u.toStdString();
  // Production and homologation are different servers.
  Componente c;
  c.cfg().Arquivos().SetPathSchemas(fixtures::schemaFolder());
  for (const char* uf : {"SP", "MG", "RS", "AM", "BA", "PR", "RJ", "MA"}) {
    double vp = 3.10, vh = 3.10;
    QString p, h;
    c.nfe->ObterServicoParams("NFe", uf, taProducao, "NfeStatusServico", vp, p);
    c.nfe->ObterServicoParams("NFe", uf, taHomologacao, "NfeStatusServico", vh, h);
    EXPECT_FALSE(p.isEmpty()) << uf;
    EXPECT_NE(p, h) << uf;
  }
}

TEST(TabelaServicos, FileReplacesTheBuiltInTableAndSchemasAreFound) {
  Componente c;
  // The file is written after the component was built and is still honoured, so the table must not
  // be read for good in the constructor. The comment line and the CRLF endings are part of the
  // case.
  QFile ini(c.dir.path() + "/OrbeNFeServicos.ini");
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("; propria\r\n[NFe_SP_H]\r\nNfeStatusServico_3.10=https://127.0.0.1/status\r\n");
  ini.close();
  c.cfg().Arquivos().SetPathSchemas(fixtures::schemaFolder());
  double v = 3.10;
  QString url;
  c.nfe->ObterServicoParams("NFe", "SP", taHomologacao, "NfeStatusServico", v, url);
  EXPECT_EQ(url, "https://127.0.0.1/status");

  double s = 3.10;
  EXPECT_EQ(c.nfe->CaminhoSchema("consStatServ", s), fixtures::schemaFolder() + "/consStatServ_v3.10.xsd");
  // When the exact version has no schema, the nearest lower one is taken and s is set to it: 4.00
  // becomes 3.10.
  s = 4.00;
  EXPECT_TRUE(c.nfe->CaminhoSchema("consStatServ", s).endsWith("consStatServ_v3.10.xsd"));
  EXPECT_DOUBLE_EQ(s, 3.10);
  // A higher version is never used in place of a lower one. With nothing at or below 2.00 the path
  // is empty and s becomes 0.
  s = 2.00;
  EXPECT_TRUE(c.nfe->CaminhoSchema("consStatServ", s).isEmpty());
  EXPECT_DOUBLE_EQ(s, 0);
  // A schema folder set later is listed anew: a 2.00 schema only it holds is found there.
  const QString outra = c.dir.path() + "/schemas200";
  ASSERT_TRUE(QDir().mkpath(outra));
  // The version is taken from the file name, so a renamed copy of the 3.10 schema serves as a 2.00
  // one.
  ASSERT_TRUE(QFile::copy(fixtures::schemaFolder() + "/consStatServ_v3.10.xsd", outra + "/consStatServ_v2.00.xsd"));
  c.cfg().Arquivos().SetPathSchemas(outra);
  s = 3.10;
  EXPECT_EQ(c.nfe->CaminhoSchema("consStatServ", s), outra + "/consStatServ_v2.00.xsd");
  EXPECT_DOUBLE_EQ(s, 2.00);

  Componente vazio;
  // A folder without any schema is a configuration error and throws, whereas a single schema that
  // is not found gives just an empty path.
  vazio.cfg().Arquivos().SetPathSchemas(vazio.dir.path() + "/nada");
  s = 3.10;
  try {
    vazio.nfe->CaminhoSchema("consStatServ", s);
    FAIL();
  } catch (const EOrbeDFeException& e) {
    EXPECT_TRUE(e.Message().startsWith("Nenhum arquivo de Schema encontrado na pasta: \r\n"));
  }
}

TEST(GravarArquivo, NamesFoldersDeclarationsAndErrors) {
  Componente c;
  // A bare name goes to PathSalvar, here the default Docs folder, and the missing declaration is
  // put in front.
  EXPECT_TRUE(c.nfe->GravarArquivo("a.xml", "<a>ç</a>"));
  EXPECT_EQ(ler(c.dir.path() + "/Docs/a.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>ç</a>");
  const QString declarado = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><b/>";
  // The third argument replaces the default folder, which is created if needed. A UTF-8
  // declaration already present is not doubled.
  EXPECT_TRUE(c.nfe->GravarArquivo("b.xml", declarado, c.dir.path() + "/outra"));
  EXPECT_EQ(ler(c.dir.path() + "/outra/b.xml"), declarado);
  // A name that carries its own path is used as it is. The "<->" marks are removed from the text
  // before it is written.
  EXPECT_TRUE(c.nfe->GravarArquivo(c.dir.path() + "/direto/c.xml", "<c><-><-></c>"));
  EXPECT_TRUE(ler(c.dir.path() + "/direto/c.xml").endsWith("<c></c>"));
  // A declaration of another encoding (or of none) is replaced: the file is UTF-8 and holds one.
  for (const QString& antiga :
       {QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"), QStringLiteral("<?xml version=\"1.0\"?>")}) {
    EXPECT_TRUE(c.nfe->GravarArquivo("f.xml", antiga + "<f>ã</f>"));
    EXPECT_EQ(ler(c.dir.path() + "/Docs/f.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><f>ã</f>");
  }
  // Windows-style folders and names from the settings land where the settings' folders do.
  EXPECT_TRUE(c.nfe->GravarArquivo("d.xml", "<d/>", "C:\\Vendrino\\Saida"));
  EXPECT_TRUE(QFile::exists(vd::mapWindowsPath("C:\\Vendrino\\Saida") + "/d.xml"));
  EXPECT_TRUE(c.nfe->GravarArquivo("C:\\Vendrino\\Outra\\e.xml", "<e/>"));
  EXPECT_TRUE(QFile::exists(vd::mapWindowsPath("C:\\Vendrino\\Outra\\e.xml")));
  EXPECT_TRUE(vd::mapWindowsPath("C:\\Vendrino\\Outra\\e.xml").startsWith(c.dir.path()));
  try {
    c.nfe->GravarArquivo("", "<x/>");
    FAIL();
  } catch (const EOrbeDFeException& e) {
    EXPECT_EQ(e.Message(), "Erro ao salvar.\r\nNome de arquivo não informado");
  }
  // The error is logged before it is thrown, with "ERRO: " in front of the text that the exception
  // carries.
  EXPECT_EQ(c.log.last(), "ERRO: Erro ao salvar.\r\nNome de arquivo não informado");
  // A handler that marks the error as handled suppresses the exception, and the caller sees false
  // instead.
  c.nfe->OnGerarLog = [](const QString&, bool& tratado) { tratado = true; };
  EXPECT_FALSE(c.nfe->GravarArquivo("", "<x/>"));
}

// Saved documents carry customers' CPF and addresses: only the installation's user reads them,
// whatever the umask, and the folders made for them are that user's alone. A folder that already
// existed keeps the permissions it was given (a shop may share it on purpose).
TEST(GravarArquivo, DocumentsAndTheFoldersMadeForThemAreOwnerOnly) {
  Componente c;
  // With a umask of 0 the system removes no permission bits, so the restricted modes must come
  // from the code itself. The umask belongs to the process and is restored before the first check
  // on the results, since a failing ASSERT leaves the test at once.
  const mode_t antes = ::umask(0);
  const QString existente = c.dir.path() + "/existente";
  ASSERT_TRUE(QDir().mkdir(existente));
  const auto compartilhada =
      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup;
  QFile::setPermissions(existente, compartilhada);
  // Two levels are missing under the existing folder, which shows that the intermediate one is
  // restricted as well as the last.
  const bool gravou = c.nfe->GravarArquivo("nota.xml", "<NFe/>", existente + "/2026/12");
  const QString evento = c.cfg().Arquivos().PastaEvento(teCancelamento, "12345678000195", QDateTime());
  ::umask(antes);
  ASSERT_TRUE(gravou);
  const auto soDono = QFile::ReadOwner | QFile::WriteOwner;
  // Qt also reports the rights of the current user as separate flags. The mask drops them, leaving
  // owner, group and others to compare.
  const auto todos = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
                     QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
  EXPECT_EQ(QFile::permissions(existente + "/2026/12/nota.xml") & todos, soDono);
  for (const QString& pasta : {existente + "/2026", existente + "/2026/12", evento})
    EXPECT_EQ(QFile::permissions(pasta) & todos, soDono | QFile::ExeOwner) << pasta.toStdString();
  EXPECT_EQ(QFile::permissions(existente) & todos, compartilhada);
}

TEST(SoapBase, EnvelopeDecodingAndUnimplementedSteps) {
  Componente c;
  // The base service has no address of its own, so Processar stops at its first step and names the
  // class that lacks it.
  TDFeWebService base(*c.nfe);
  try {
    base.Processar();
    FAIL();
  } catch (const EOrbeDFeException& e) {
    EXPECT_EQ(e.Message(), "DefinirURL não implementado para: TDFeWebService");
  }
  // The ampersand goes first, so a twice-escaped sign ends as the sign itself.
  EXPECT_EQ(DecodificarRetorno("&amp;lt;a&gt; &ccedil;&atilde;o &apos;x&#39;"), "<a> ção 'x'");
  // The element is found by its local name, regardless of prefix and letter case, and its
  // attributes are skipped.
  EXPECT_EQ(ConteudoElemento("<s:Body><r:Res a=\"1\"><x/></r:Res></s:Body>", "res"), "<x/>");
  // The whole name has to match: "bb" begins with "b" but is not taken for it.
  EXPECT_EQ(ConteudoElemento("<a><bb>1</bb><b>2</b></a>", "b"), "2");
  EXPECT_EQ(ConteudoElemento("<a><b/></a>", "b"), "");
}

TEST(Utilitarios, FormattersChecksAndSignatureHelpers) {
  using namespace OrbeDFeUtil;
  vd::setClock(std::make_shared<vd::FixedClock>(QDateTime(QDate(2026, 6, 1), QTime(8, 0))));
  // The number is filled to nine digits and grouped by three. A longer one keeps its first nine.
  EXPECT_EQ(FormatarNumeroDocumentoFiscal("1234"), "000.001.234");
  EXPECT_EQ(FormatarNumeroDocumentoFiscal("1234567890"), "123.456.789");
  // The hyphen is dropped, and the 44 digits form 11 groups of four with 10 spaces between them.
  EXPECT_EQ(FormatarChaveAcesso("3526-1212345678000195550010000000011123456780").count(' '), 10);
  struct Caso {
    bool (*f)(const QString&);
    QString numero;
    bool valido;
  };
  // Check digits computed by hand: 2-26-1234567 with weights 2..9 from the right.
  const QString di = "2261234567";
  const QString diOk = di + QString::number(DigitoModulo11(di, 2, 9));
  const QString dr = "26123456";
  const QString drOk = dr + QString::number(DigitoModulo11(dr, 2, 9));
  // The check digits come from DigitoModulo11, so these rows show that the validators agree with
  // that helper. A drawback number is accepted with 9 digits or with two more in front, an RE may
  // not end in 000, and ValidaNVE accepts even a plain word.
  for (const Caso& k :
       QList<Caso>{{ValidaNumeroDI, diOk, true},
                   {ValidaNumeroDI, "3" + diOk.mid(1), false},
                   {ValidaNumeroDI, "2" + QString("30") + diOk.mid(3), false},
                   {ValidaNumeroRE, "261234567001", true},
                   {ValidaNumeroRE, "261234567000", false},
                   {ValidaNumeroDrawback, drOk, true},
                   {ValidaNumeroDrawback, "99" + drOk, true},
                   {ValidaNumeroDrawback, drOk.left(8) + QString::number((drOk[8].digitValue() + 1) % 10), false},
                   {ValidaNVE, "qualquer", true}})
    EXPECT_EQ(k.f(k.numero), k.valido) << k.numero.toStdString();
  const QString r18 = "123456789012345678";
  // A RECOPI number has 18 digits and two check digits. The second is computed over 19 digits, so
  // it also covers the first.
  const QString r19 = r18 + QString::number(DigitoModulo11(r18, 1, 18));
  EXPECT_TRUE(ValidaRECOPI(r19 + QString::number(DigitoModulo11(r19, 1, 18))));
  EXPECT_FALSE(ValidaRECOPI(r19 + QString::number((DigitoModulo11(r19, 1, 18) + 1) % 10)));

  EXPECT_EQ(ExtraiURI("<NFe><infNFe Id=\"NFe123\">"), "NFe123");
  EXPECT_EQ(ExtraiURI("Id=\"x\" <a/>"), "");  // within the first five characters
  try {
    ExtraiURI("<NFe><infNFe Id=\"NFe123>");
    FAIL();
  } catch (const EOrbeDFeException& e) {
    EXPECT_EQ(e.Message(), "Não encontrei inicio do URI: aspas final");
  }
  // This is a plain text search that ignores letter case: even an opening tag inside a comment
  // counts as a signature.
  EXPECT_TRUE(XmlEstaAssinado("<a><!-- <SIGNATURE --></a>"));
  EXPECT_FALSE(XmlEstaAssinado("<a/>"));
  vd::setClock(nullptr);
}

namespace {

using fixtures::erroDe;

// An e-mail component that records what it is asked to do.
struct MailGravador : TOrbeMail {
  // All calls go into one list, so comparing it checks their order as well as their arguments.
  QStringList passos;
  void Limpar() override { passos << "limpar"; }
  void AdicionarDestinatario(const QString& e) override { passos << "para:" + e; }
  void AdicionarCopia(const QString& e) override { passos << "cc:" + e; }
  void DefinirAssunto(const QString& a) override { passos << "assunto:" + a; }
  void DefinirCorpo(const QString& html, const QString& texto) override {
    passos << "html:" + html << "texto:" + texto;
  }
  void LimparAnexos() override { passos << "limpar anexos"; }
  void AnexarDados(const QByteArray& d, const QString& nome) override { passos << "dados:" + nome + "=" + d; }
  void AnexarArquivo(const QString& a) override { passos << "arquivo:" + a; }
  void Enviar() override { passos << "enviar"; }
};

}  // namespace

TEST(Email, RecipientsBodyAttachmentsAndTheLinkToTheMailComponent) {
  Componente c;
  EXPECT_EQ(erroDe([&] { c.nfe->EnviarPorEmail("a@x.com", "s", {}, {}, {}, nullptr, {}); }),
            "Componente OrbeMail não associado");
  const QByteArray xml = "<nfeProc/>";
  {
    MailGravador mail;
    c.nfe->MAIL = &mail;
    // The semicolon inside the quotes belongs to the name and does not split the list; the quotes
    // themselves are dropped. The body lines are joined with CRLF, and the text version is the
    // HTML one without its tags.
    c.nfe->EnviarPorEmail("\"Fulano; Filho\" <f@x.com>; b@x.com", "NF-e 123", {"<b>Segue</b>", "a nota"}, {"c@x.com"},
                          {"/tmp/danfe.pdf"}, &xml, "123-nfe.xml");
    EXPECT_EQ(mail.passos,
              (QStringList{"limpar", "para:Fulano; Filho <f@x.com>", "para:b@x.com", "assunto:NF-e 123",
                           "html:<b>Segue</b>\r\na nota", "texto:Segue\r\na nota", "limpar anexos",
                           "dados:123-nfe.xml=<nfeProc/>", "arquivo:/tmp/danfe.pdf", "cc:c@x.com", "enviar"}));
    // Without ";" the commas separate; without lines the body is left alone.
    mail.passos.clear();
    c.nfe->EnviarPorEmail("a@x.com, b@x.com", "s", {}, {}, {}, nullptr, {});
    // Attachments are cleared even when none are sent, so those of an earlier message cannot go
    // out with this one.
    EXPECT_EQ(mail.passos,
              (QStringList{"limpar", "para:a@x.com", "para:b@x.com", "assunto:s", "limpar anexos", "enviar"}));
    EXPECT_EQ(c.nfe->Status(), stParado);
  }
  // The e-mail component is gone: the link reads empty instead of reaching it.
  EXPECT_FALSE(c.nfe->MAIL);
  EXPECT_EQ(erroDe([&] { c.nfe->EnviarPorEmail("a@x.com", "s", {}, {}, {}, nullptr, {}); }),
            "Componente OrbeMail não associado");
}
