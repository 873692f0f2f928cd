/*
 * Carries the issuing program from opening the database to the TXT file and the XML of one
 * invoice. A connection must come first, through conecta or usaConexao, because prepara and the
 * generation dereference it. prepara then settles the arguments, the company's settings and the
 * generation options, in that order, as each step reads what the one before left. GerarNFe stores
 * the path of an error-free TXT in caminhoArquivoTXT, and GerarXML starts from that path. The
 * status check before the TXT uses a temporary FluxoNFe, while the one made for the XML stays in
 * `fluxo` for later steps.
 */
#include "nfevendrino/emissornfe.h"

#include <QDir>
#include <QFile>

#include "nfevendrino/certificado.h"
#include "nfevendrino/componentesefaz.h"
#include "nfevendrino/comunsnfe.h"
#include "nfevendrino/geracaoxml.h"
#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "shared/connfiles.h"
#include "shared/contexto.h"
#include "shared/dialogos.h"

namespace nfevendrino {

namespace cf = vd::connfiles;

EmissorNFe::EmissorNFe(QString pastaPrograma) : pasta_(std::move(pastaPrograma)) {}

// Copies the session into the shared context and the audit. These are copies, so a later change of
// company, user or connection reaches them only by calling this again. The audit gets a bare
// pointer: conexao_ keeps the connection alive, and whoever replaces it must come through here.
void EmissorNFe::ligaContexto() {
  auto& c = funcoes::contexto();
  c.conexao = conexao_;
  c.TipoBancoDados = banco.TipoBanco;
  c.CaminhoApp = banco.CaminhoApp;
  c.Empresa = argumentos.Empresa;
  c.UsuarioLogado = argumentos.Usuario;
  auditoria.conexao = conexao_.get();
  auditoria.firebird = banco.TipoBanco == funcoes::kBancoFirebird;
}

void EmissorNFe::usaConexao(std::shared_ptr<vd::Connection> c, const QString& tipoBanco) {
  conexao_ = std::move(c);
  banco.TipoBanco = tipoBanco;
  ligaContexto();
}

bool EmissorNFe::conecta() {
  banco = LeConfigBanco(pasta_);
  try {
    if (banco.TipoBanco == funcoes::kBancoFirebird) {
      const auto principal = cf::readDbxConnections(pasta_, QLatin1String(cf::kDbxMain));
      // An absent entry or an empty Database is raised here, before databaseLocation could build a
      // location out of nothing.
      if (!principal || principal->database.isEmpty())
        throw vd::DbError(vd::DbErrorCode::Connection, QStringLiteral("dbxconnections.ini: [VENDRINO] Database"));
      vd::FirebirdParams p;
      p.database = cf::databaseLocation(principal->database, pasta_);
      p.user = banco.UsuarioBanco;
      p.password = banco.SenhaBanco;
      conexao_ = vd::openFirebird(p);
    } else {
      conexao_ = vd::openLocal(pasta_);
    }
  } catch (const std::exception& e) {
    vd::messageBox(QStringLiteral("Erro ao tentar conectar com o VENDRINO.fdb ") + QString::fromUtf8(e.what()),
                   vd::applicationTitle(), vd::BoxIcon::Error);
    return false;
  }
  // Linked only after success: a failed attempt leaves the context and the audit as they were,
  // though `banco` already holds what was read.
  ligaContexto();
  return true;
}

// A missing file leaves the three fields unchanged. Lines may end in LF or CRLF. A label counts
// only at the start of its line and in this exact case, the value is everything after the equals
// sign, untrimmed, and the last of repeated labels wins. "VERSAO=3.10" gives "3.10".
void EmissorNFe::leCaminhoNFe() {
  QFile f(QDir(pasta_).filePath(QStringLiteral("CAMINHONFE.TXT")));
  if (!f.open(QIODevice::ReadOnly)) return;
  for (QString linha : vd::cp1252::decode(f.readAll()).split(u'\n')) {
    linha.remove(u'\r');
    auto toma = [&linha](const char* rotulo, QString& destino) {
      const QString r = QString::fromLatin1(rotulo);
      if (linha.startsWith(r)) destino = linha.mid(r.size());
    };
    toma("CAMINHO NFE=", caminhoNFe);
    toma("CAMINHO NFCE=", caminhoNFCe);
    toma("VERSAO=", versao);
  }
}

bool EmissorNFe::prepara() {
  argumentos.aplicaPadroes();
  // Linked again because aplicaPadroes works on the arguments after the connection was made, and
  // the context holds copies of the company and the user.
  ligaContexto();
  const QString recusa = RecusaInicio(argumentos, banco.TipoBanco);
  if (!recusa.isEmpty()) {
    funcoes::MensagemSistema(recusa);
    return false;
  }
  auditoria.Empresa = argumentos.Empresa;
  auditoria.Usuario = argumentos.Usuario;
  QStringList empresas;
  for (const QVariantList& r : conexao_->select(QStringLiteral("SELECT EMP_CODIGO FROM EMPRESA")).rows)
    empresas << r.value(0).toString();
  CorrigeNFeVendrinoINI(pasta_, empresas);
  if (!carregaConfiguracao(true)) return false;
  leCaminhoNFe();
  // An NFC-e goes to its own folder only when CAMINHONFE.TXT names one; with an empty "CAMINHO
  // NFCE=" it shares the folder of the NF-e.
  opcoes.pastaTXT = argumentos.TipoNota == u"NC" && !caminhoNFCe.isEmpty() ? caminhoNFCe : caminhoNFe;
  opcoes.versao = versao;
  opcoes.decimais = config.casasDecimaisValorUnitario;
  opcoes.producao = config.producao;
  return true;
}

// Collects the company's data from the database and hands it to CarregaINI together with the
// settings file's place. A company without a row leaves those fields empty and the load still goes
// on.
bool EmissorNFe::carregaConfiguracao(bool comAmbiente) {
  DadosEmpresaINI dados;
  if (const auto e = conexao_->select(QStringLiteral("SELECT EMP_EMAIL, EMP_FAX, EMP_CAMINHOLOGO, EMP_SITE FROM "
                                                     "EMPRESA WHERE EMP_CODIGO = :C"),
                                      {{"C", argumentos.Empresa}});
      !e.rows.isEmpty()) {
    dados = {e.rows[0][0].toString(), e.rows[0][1].toString(), e.rows[0][2].toString(), e.rows[0][3].toString(), {}};
  }
  const QVariant masc = conexao_->selectValue(
      conexao_->selectFirst(1, QStringLiteral("MASCVALORPRO"), QStringLiteral("FROM INF_CLIENTE")));
  // No mask stays an empty string, so that it differs from a mask of zero, which becomes "0".
  dados.casasDecimais = masc.isNull() ? QString() : QString::number(masc.toInt());
  const ResultadoCarga carga =
      CarregaINI(pasta_, argumentos.Empresa, argumentos.TipoNota, dados, comAmbiente, opcoes.producao);
  // `config` is replaced only on success, so the settings already loaded survive a failed reload.
  if (!carga.encontrado) return false;
  config = carga.config;
  return true;
}

QString EmissorNFe::titulo() const {
  return (argumentos.TipoNota == u"NC"
              ? QStringLiteral("[001138] VENDRINO - Nota Fiscal do Consumidor Eletrônica [3.10]")
              : QStringLiteral("[001138] VENDRINO - Nota Fiscal Eletrônica [3.10]")) +
         (opcoes.producao ? QStringLiteral(". (Ambiente - Produção).") : QStringLiteral(". (Ambiente - Homologação)."));
}

// A generator comes back even when validation found errors, so the caller has to look at
// QtdeErrosValidacao and not only at the pointer.
std::unique_ptr<GeradorTXT> EmissorNFe::GerarNFe() {
  // The blank test is needed beside the existence test: QDir takes an empty path as the current
  // directory, which exists.
  if (!QDir(vd::mapWindowsPath(opcoes.pastaTXT)).exists() || opcoes.pastaTXT.trimmed().isEmpty()) {
    funcoes::MensagemSistema(
        QStringLiteral("Atenção!\rCaminho para geração dos arquivos incorreto.\rVerifique por favor!"));
    return nullptr;
  }
  // The component speaks to the company's state, in the chosen environment, for the document's model.
  PreparaComponente(*this, componente);
  // An invoice whose XML SEFAZ already holds authorised is not generated again.
  FluxoNFe situacao(*conexao_, argumentos, auditoria, componente);
  situacao.modo = opcoes.modo;
  situacao.ValidaStatusServico = validaStatusServico;
  try {
    if (!situacao.ValidaStatus()) return nullptr;
  } catch (const std::exception& e) {
    funcoes::MensagemSistema(QString::fromUtf8(e.what()));
    return nullptr;
  }
  auto g = std::make_unique<GeradorTXT>(*conexao_, argumentos, banco.TipoBanco, pasta_);
  g->opcoes = opcoes;
  g->GerarNFe();
  // The options were copied into the generator, so the version it ended with is taken back for the
  // next generation.
  opcoes.versao = g->opcoes.versao;
  // Read after the generation, so that the audit row names the NF_NUMNFE the invoice has by then.
  // NF_NUMERO, the key used here, is a different number.
  const QString numero =
      conexao_
          ->selectValue(QStringLiteral("SELECT NF_NUMNFE FROM NFISCAL WHERE NF_EMPRESA = :E AND "
                                       "NF_NUMERO = :N AND NF_TIPO = :T"),
                        {{"E", argumentos.Empresa}, {"N", argumentos.NumeroNota.trimmed()}, {"T", argumentos.TipoNota}})
          .toString();
  if (g->QtdeErrosValidacao == 0) caminhoArquivoTXT = vd::mapWindowsPath(g->CaminhoArquivoTXT);
  auditoria.LogOperacao({}, {},
                        QStringLiteral("Gerando Arquivo TXT referente a ") +
                            (argumentos.TipoNota == u"NC" ? QStringLiteral("NFC-e: ") : QStringLiteral("NF-e: ")) +
                            numero);
  return g;
}

bool EmissorNFe::GerarXML() {
  // Done ahead of the refusals below, so that the kept flow leaves its maintenance state even when
  // no XML is made.
  if (fluxo) fluxo->manutencao = FluxoNFe::Manutencao::Nenhuma;
  if (caminhoArquivoTXT.isEmpty()) return false;
  // The XML goes to the issuer folder's "XMLs", where the export and the reprint look for it.
  const QDir pasta(PastaEmissor(*this));
  if (!pasta.exists(QStringLiteral("XMLs"))) return false;  // not made (told)
  ApontaPastasEmissor(componente, pasta.path());
  // The assignment destroys the previous flow, so no reference into it may be held across this
  // call. A refusal above leaves that flow in place.
  fluxo = std::make_unique<FluxoNFe>(*conexao_, argumentos, auditoria, componente);
  fluxo->modo = opcoes.modo;
  fluxo->PastaArquivos = pasta.filePath(QStringLiteral("XMLs"));
  try {
    ContextoLeitura contexto = ContextoDaNota(*conexao_, argumentos, opcoes.decimais);
    // A chosen report decides tpImp; a blank one keeps the value that ContextoDaNota set.
    if (!opcoes.relatorioDANFE.trimmed().isEmpty())
      contexto.tpImp = RetornaTipoDANFE(argumentos.TipoNota, opcoes.relatorioDANFE);
    return fluxo->GerarXML(caminhoArquivoTXT, contexto);
  } catch (const ErroLeituraTXT& e) {
    // Handlers are tried in order, so this one has to stay ahead of the general one for `texto` to
    // be shown.
    funcoes::MensagemSistema(e.texto);
  } catch (const std::exception& e) {
    funcoes::MensagemSistema(QString::fromUtf8(e.what()));
  }
  return false;
}

}  // namespace nfevendrino
