// The frame of the TXT generation: confirmation, settings file, validation, decision, file.
#include "nfevendrino/geradortxt.h"

#include <QDir>
#include <QFile>

#include "nfevendrino/comunsnfe.h"
#include "nfevendrino/registro.h"
#include "nfevendrino/textotxt.h"
#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "platform/ui/guard.h"
#include "shared/dialogos.h"

namespace nfevendrino {

namespace {
// The general parameters the generation asks for, read together when it starts; one missing here is still
// read, by itself, when first asked.
const QStringList kParametrosGeracao{"4.18.112", "4.18.123", "4.18.154", "4.18.170", "4.18.174", "4.18.178",
                                     "4.18.180", "4.18.186", "4.18.188", "4.18.201", "4.18.224", "4.18.225",
                                     "4.18.229", "4.18.237", "4.18.262", "4.18.270", "4.18.274", "4.18.307",
                                     "4.18.319", "4.18.340", "4.18.348", "4.18.361", "4.18.462", "4.18.465",
                                     "4.18.466", "4.18.502", "4.18.515", "4.18.516", "4.18.580"};
}  // namespace

// The connection is kept by reference and must outlive the generator. The arguments are copied, so
// later changes by the caller do not reach it.
GeradorTXT::GeradorTXT(vd::Connection& conexao, const Argumentos& argumentos, QString tipoBanco, QString pastaPrograma)
    : c_(conexao), a_(argumentos), tipoBanco_(std::move(tipoBanco)), pastaPrograma_(std::move(pastaPrograma)) {}

// One error is enough to stop the file from being written. Errors and alerts land in the same
// list, so only the counters tell them apart.
void GeradorTXT::erro(const QString& texto) {
  Merros << texto;
  ++QtdeErros;
}

// Alerts do not block the file by themselves: GerarNFe asks the user whether to go on.
void GeradorTXT::alerta(const QString& texto) {
  Merros << texto;
  ++QtdeAlertas;
}

std::optional<Linha> GeradorTXT::nota() const {
  return umaLinha(c_,
                  QStringLiteral("SELECT * FROM NFISCAL WHERE NF_EMPRESA = :EMPRESA AND NF_NUMERO = :NUMERO AND "
                                 "NF_TIPO = :TIPO"),
                  {{"EMPRESA", a_.Empresa}, {"NUMERO", a_.NumeroNota.trimmed()}, {"TIPO", a_.TipoNota}});
}

std::optional<Linha> GeradorTXT::empresa() const {
  return umaLinha(c_, QStringLiteral("SELECT * FROM EMPRESA WHERE EMP_CODIGO = :C"), {{"C", a_.Empresa}});
}

std::optional<Linha> GeradorTXT::estado(const QString& sigla) const {
  return umaLinha(c_, QStringLiteral("SELECT * FROM ESTADOS WHERE EST_SIGLA = :S"), {{"S", sigla}});
}

// Goes through the state first, because CID_ZONA is compared with the state's EST_CODUFIBGE and
// not with its two-letter code. This keeps towns of the same name in different states apart. An
// unknown state gives nullopt without a city query.
std::optional<Linha> GeradorTXT::cidade(const QString& nome, const QString& uf) const {
  const auto e = estado(uf);
  if (!e) return std::nullopt;
  return umaLinha(c_, QStringLiteral("SELECT * FROM CIDADE WHERE CID_DESCRICAO = :N AND CID_ZONA = :Z"),
                  {{"N", nome}, {"Z", e->s("EST_CODUFIBGE")}});
}

std::optional<Linha> GeradorTXT::natureza(const QString& cfop) const {
  return umaLinha(c_, QStringLiteral("SELECT * FROM NATOPER WHERE NAT_CODIGO = :C"), {{"C", cfop}});
}

std::optional<Linha> GeradorTXT::cliente(const QString& codigo) const {
  return umaLinha(c_, QStringLiteral("SELECT * FROM CLIENTE WHERE CLI_CODIGO = :C"), {{"C", codigo}});
}

std::optional<Linha> GeradorTXT::fornecedor(const QString& codigo) const {
  return umaLinha(c_, QStringLiteral("SELECT * FROM FORNECE WHERE FOR_CODIGO = :C"), {{"C", codigo}});
}

bool GeradorTXT::parametroSim(const char* codigo) const {
  return ParametroNFe(c_, QString::fromLatin1(codigo)) == u"Sim";
}

// Not the opposite of parametroSim: a parameter holding neither "Sim" nor "Não" makes both return
// false.
bool GeradorTXT::parametroNao(const char* codigo) const {
  return ParametroNFe(c_, QString::fromLatin1(codigo)) == QString::fromUtf8("Não");
}

// Without a row in INF_CLIENTE the answer is false, and items are then filtered by type.
bool GeradorTXT::tipoEmpresaP() const {
  const auto l = umaLinha(c_, c_.selectFirst(1, QStringLiteral("TIPOEMPRESA"), QStringLiteral("FROM INF_CLIENTE")));
  return l && l->s("TIPOEMPRESA") == u"P";
}

// In an installation of type "P" the query leaves the type out, so rows of other types can come
// back; itensDoTipo removes them. The remembered result is keyed by number alone, which is enough
// because company and type are fixed for this object.
vd::ResultSet GeradorTXT::itensDaNota(const QString& numero) const {
  if (LembraCadastros::ativo() && itensLidos_ && itensLidos_->first == numero) return itensLidos_->second;
  QString sql = QStringLiteral("SELECT * FROM NFITENS WHERE NFI_EMPRESA = :EMPRESA AND NFI_CODIGO = :NUMERO");
  vd::Params p{{"EMPRESA", a_.Empresa}, {"NUMERO", numero}};
  if (!tipoEmpresaP()) {
    sql += QStringLiteral(" AND NFI_TIPO = :TIPO");
    p.set(QStringLiteral("TIPO"), a_.TipoNota);
  }
  vd::ResultSet itens = c_.select(sql + QStringLiteral(" ORDER BY NFI_EMPRESA, NFI_CODIGO, NFI_TIPO, NFI_SEQI"), p);
  // Stored only while LembraCadastros is active; a step called by itself outside a run reads the
  // database again.
  if (LembraCadastros::ativo()) itensLidos_ = {numero, itens};
  return itens;
}

std::vector<Linha> GeradorTXT::itensDoTipo() const {
  const bool todosOsTipos = tipoEmpresaP();
  const vd::ResultSet itens = itensDaNota(a_.NumeroNota.trimmed());
  std::vector<Linha> r;
  r.reserve(size_t(itens.rows.size()));
  for (int i = 0; i < itens.rows.size(); ++i) {
    Linha item(itens, i);
    // Needed only for type "P"; otherwise the query has already filtered by type.
    if (todosOsTipos && !IgualNoBanco(item.s("NFI_TIPO"), a_.TipoNota)) continue;
    r.push_back(std::move(item));
  }
  return r;
}

// Products are looked up within the company, unlike customers and suppliers, which are found by
// code alone.
std::optional<Linha> GeradorTXT::produto(const QString& codigo) const {
  return umaLinha(c_, QStringLiteral("SELECT * FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGO = :P"),
                  {{"E", a_.Empresa}, {"P", codigo}});
}

// Either flag is enough. The flags are read as text: empty, blank and "False" count as unset, and
// anything else as set, so "True" gives true.
bool GeradorTXT::destinatarioFornecedor(const Linha& nota) const {
  auto marcado = [](const QString& v) {
    const QString t = v.trimmed();
    return !t.isEmpty() && t != u"False";
  };
  return marcado(nota.s("NF_DEVOLUCAO")) || marcado(nota.s("NF_CLIENTEFORNECEDOR"));
}

QString GeradorTXT::decimal(double valor) const {
  return FormataDecimaisTXT(opcoes.decimais, valor);
}

// GerarNFe calls this before it checks the folder, so the settings file is written even when the
// run then stops for want of one.
void GeradorTXT::escreveCaminhoNFe() const {
  const QString texto = QStringLiteral("[CONFIGURACAO]\r\nCAMINHO NFE=") + opcoes.pastaTXT +
                        QStringLiteral("\r\nCAMINHO NFCE=") + opcoes.pastaTXT + QStringLiteral("\r\nVERSAO=") +
                        opcoes.versao + QStringLiteral("\r\n");
  const QString caminho = QDir(pastaPrograma_).filePath(QStringLiteral("CAMINHONFE.TXT"));
  const QByteArray bytes = vd::cp1252::encode(texto);
  // Every invoice writes the same settings: a file that already holds them is left as it is.
  QFile atual(caminho);
  // The sizes are compared first, so a file of another length is not read at all.
  if (atual.open(QIODevice::ReadOnly) && atual.size() == bytes.size() && atual.readAll() == bytes) return;
  // Closed before the replacement, since Windows can refuse to replace a file that is still open.
  atual.close();
  vd::writeFileAtomic(caminho, bytes);
}

// The whole file is assembled first and replaces the earlier one at once: an error on the way leaves the
// previous file (or none), never a file cut in the middle.
void GeradorTXT::escreveArquivo(const QStringList& linhas) {
  QByteArray bytes("\xEF\xBB\xBF");
  for (const QString& l : linhas) bytes += vd::cp1252::encode(l) + "\r\n";
  // Kept in Windows form and mapped to the platform's path only for the write. Number " 123 " in
  // folder C:\NFe gives C:\NFe\NFe123.txt.
  const QString caminho =
      opcoes.pastaTXT + u'\\' + QStringLiteral("NFe") + a_.NumeroNota.trimmed() + QStringLiteral(".txt");
  vd::writeFileAtomic(vd::mapWindowsPath(caminho), bytes);
  // Set after the write, so a write that throws leaves the earlier path in place.
  CaminhoArquivoTXT = caminho;
}

// Nothing is written to the invoice file until validation has passed and alerts are accepted.
// Ending early for a refusal or an empty folder leaves QtdeErrosValidacao as the previous run set
// it.
void GeradorTXT::GerarNFe() {
  // The parameters and registers do not change while one invoice is written: each is read once.
  const LembraParametros lembraParametros(c_, kParametrosGeracao);
  // Both objects must stay alive to the end of the function, as remembering lasts only as long as
  // they do.
  const LembraCadastros lembraCadastros;
  // Drops rows kept from an earlier run, which would otherwise be served again for the same number
  // even if the items had been edited since.
  itensLidos_.reset();
  const bool nfce = a_.TipoNota == u"NC";
  // The parameter must hold exactly "Não" for the question to appear, and it governs the closing
  // message too. Any answer other than Yes ends the run.
  if (parametroNao("4.18.462") &&
      funcoes::CaixaDialogo(
          nfce ? QStringLiteral("Tem certeza que deseja gerar a Nota Fiscal do Consumidor Eletrônica?")
               : QStringLiteral("Tem certeza que deseja gerar a Nota Fiscal Eletrônica?"),
          vd::MsgDlgType::Confirmation, {vd::MsgDlgBtn::Yes, vd::MsgDlgBtn::No}, 0, vd::mrYes) != vd::mrYes)
    vd::abortSilently();
  Merros.clear();
  QtdeErros = 0;
  QtdeAlertas = 0;
  escreveCaminhoNFe();
  if (opcoes.pastaTXT.trimmed().isEmpty()) {
    funcoes::MensagemSistema(QStringLiteral("Por favor informe um caminho para geração dos arquivos da NFe!"));
    return;
  }
  const auto n = nota();
  // Both validations run even when the first finds errors, so the operator sees all their findings
  // at once.
  if (n) {
    ValidaCabecalho(*n);
    ValidaItens(*n);
  } else  // nothing to write is no success: the run stops as on an error
    erro(QStringLiteral("Nota Fiscal Nº: ") + a_.NumeroNota.trimmed() + QStringLiteral(" não encontrada!"));
  // The default is filled in but still counted as an error: this run stops, and the next one finds
  // a version present.
  if (opcoes.versao.trimmed().isEmpty()) {
    opcoes.versao = QStringLiteral("3.10");
    erro(QStringLiteral("VERSÃO do software Emissor da NFe não preenchido por favor verifique!"));
  }
  // Also guards the uses of `*n` below: a missing invoice has been counted as an error, so the run
  // returns here.
  if (QtdeErros > 0) {
    funcoes::MensagemSistema(QStringLiteral("Nota Fiscal contém erros. Por favor acerte os erros antes de continuar.") +
                             u'\r' +
                             QStringLiteral("O arquivo da NFe não será gerado enquanto a nota contiver erros!"));
    QtdeErrosValidacao = QtdeErros;
    return;
  }
  if (QtdeAlertas > 0 &&
      funcoes::CaixaDialogo(QStringLiteral("Nota Fiscal contém Alertas. Deseja continuar assim mesmo?!"),
                            vd::MsgDlgType::Confirmation, {vd::MsgDlgBtn::Yes, vd::MsgDlgBtn::No}, 0,
                            vd::mrNo) != vd::mrYes)
    vd::abortSilently();
  // Replaces the list, so the alerts the user has just accepted disappear from it.
  Merros = {QStringLiteral("Nota Fiscal validada com sucesso!"),
            nfce ? QStringLiteral("Gerando arquivos da NFCe...") : QStringLiteral("Gerando arquivos da NFe...")};
  QtdeErrosValidacao = QtdeErros;
  // One after the other: the totals read the sums the items leave.
  QStringList linhas = RegistrosCabecalho(*n);
  linhas << RegistrosItens(*n);
  linhas << RegistrosTotais(*n);
  linhas << RegistrosFechamento(*n);
  escreveArquivo(linhas);
  // Reached only when the write has returned without an exception.
  Merros << QStringLiteral("Processo concluído com sucesso!");
  if (parametroNao("4.18.462"))
    funcoes::CaixaDialogo(QStringLiteral("Geração do arquivo da NFe concluído com sucesso!"),
                          vd::MsgDlgType::Information, {vd::MsgDlgBtn::OK}, 0, vd::mrOk);
}

}  // namespace nfevendrino
