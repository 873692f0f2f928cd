/*
 * Loads the workstation's device settings from fixed-column text files into
 * contexto().dispositivos and puts the fiscal printer's state into words. LeIMPFIS passes each
 * line to linhaImpfis or linhaImporc, which know it by its leading label and cut the value from a
 * set column. The order of the lines matters, since some labels count only after the printer model
 * or the off-line flag has been read. EstadoECF asks the callbacks held by the context, and
 * AtualizaMensagemECF hands its text to another of them.
 */
#include "shared/dispositivos.h"

#include <QFile>

#include "platform/core/cp1252.h"
#include "platform/core/format.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "shared/contexto.h"
#include "shared/dialogos.h"
#include "shared/texto.h"

namespace funcoes {

namespace {

// Lines of a text file of the program folder, decoded from Windows-1252; false when it is missing.
bool leLinhas(const QString& nome, QStringList& linhas) {
  QFile f(vd::programFile(nome));
  if (!f.exists() || !f.open(QIODevice::ReadOnly)) return false;
  const QString texto = vd::cp1252::decode(f.readAll());
  linhas = texto.split(u'\n');
  // The break that ends the file leaves one empty piece after the split; without it linhas.size()
  // is the number of lines, on which PastaFuncionalCard relies.
  if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
  // Files with CR LF line ends would otherwise keep the CR at the end of each value read up to the
  // line's end.
  for (QString& l : linhas)
    if (l.endsWith(u'\r')) l.chop(1);
  return true;
}

// Columns count from 1.
QString desde(const QString& l, int coluna) {
  // mid() counts from 0. "Nome=" fills columns 1 to 5, so its value starts at column 6, index 5; a
  // column past the end gives an empty text.
  return l.mid(coluna - 1);
}
QString trecho(const QString& l, int coluna, int n) {
  return l.mid(coluna - 1, n);
}
QString coluna(const QString& l, int c) {
  return l.mid(c - 1, 1);
}

int inteiro(const QString& t) {
  const auto v = vd::strToInt(t);
  if (!v) throw ErroConversao(t);
  return *v;
}

// Takes True or False in any case, or a number, where 0 is false and the rest true. Other text
// throws, which ends the reading of the file.
bool booleano(const QString& t) {
  if (t.compare(u"True", Qt::CaseInsensitive) == 0) return true;
  if (t.compare(u"False", Qt::CaseInsensitive) == 0) return false;
  if (const auto n = vd::strToInt(t)) return *n != 0;
  throw ErroConversao(t);
}

void erroVendaBalcao(const QString& texto) {
  vd::messageBox(texto, kTituloVendaBalcao, vd::BoxIcon::Error);
}

// Only informs the operator: it neither throws nor returns a verdict, and linhaImpfis stores the
// code either way. Without a connection the company counts as not found.
void conferaEmpresa(const QString& codigo) {
  if (codigo.trimmed().size() < 2)
    erroVendaBalcao(QStringLiteral("A Empresa informada no arquivo IMPFIS.TXT é inválida!"));
  auto& c = contexto();
  bool existe = false;
  if (c.conexao)
    existe =
        !c.conexao->select(QStringLiteral("SELECT EMP_CODIGO FROM EMPRESA WHERE EMP_CODIGO = :EMP"), {{"EMP", codigo}})
             .rows.isEmpty();
  if (!existe) erroVendaBalcao(QStringLiteral("A Empresa informada no arquivo IMPFIS.TXT não foi encontrada!"));
}

QString pasta(const QString& l, int col, int n) {
  return trecho(l, col, n).trimmed();
}

void linhaImpfis(const QString& l) {
  Contexto& c = contexto();
  ConfiguracaoDispositivos& d = c.dispositivos;
  // The match is case-sensitive and includes the accents, so a label must stand in the file
  // exactly as written here.
  auto comeca = [&](const char* rotulo) { return l.startsWith(QString::fromUtf8(rotulo)); };

  // At most one branch of this chain takes a line. The "=" in "Porta=" matters: without it that
  // branch would also catch "Porta Balança" and "PortaGaveta", tested further down. Flags compared
  // with "1" are off for any other character; those compared with "0" are on for any other, even
  // when the column is empty.
  if (comeca("Nome="))
    d.ModeloImpressora = trecho(l, 6, 13).trimmed();
  else if (comeca("Conectada"))
    d.ImpressoraConectada = coluna(l, 11) == u"1";
  else if (comeca("Gaveta"))
    d.UsaGaveta = coluna(l, 8) == u"1";
  else if (comeca("Porta="))
    d.PortaImpressora = trecho(l, 7, 4);
  else if (comeca("Empresa")) {
    const QString e = trecho(l, 9, 2);
    conferaEmpresa(e);
    c.Empresa = e;
  } else if (comeca("Balança"))
    d.ModeloBalanca = desde(l, 9);
  else if (comeca("Porta Balança"))
    d.PortaBalanca = trecho(l, 15, 4);
  else if (comeca("Numero de Fabricação"))
    d.NumeroFabricacao = trecho(l, 22, 20);
  else if (comeca("Cupom"))
    d.ImprimeCupom = coluna(l, 7) == u"1";
  else if (comeca("PortaGaveta"))
    d.PortaGaveta = trecho(l, 13, 4);
  else if (comeca("Impressora MFD"))
    d.ImpressoraMFD = coluna(l, 16) != u"0";
  else if (comeca("Mini Teclado"))
    d.MiniTeclado = coluna(l, 14) != u"0";
  else if (comeca("Seleciona Produto"))
    d.SelecionaProduto = coluna(l, 19) != u"0";
  else if (comeca("Trabalhar Off-Line"))
    d.TrabalharOffLine = d.ModoOffLine = coluna(l, 20) != u"0";
  else if (comeca("Identificação do PDV")) {
    const QString v = coluna(l, 22).trimmed();
    // The number is kept only if the "Trabalhar Off-Line" line came earlier and switched that mode
    // on; otherwise the PDV becomes "0" and the till "001".
    if (d.TrabalharOffLine && !v.isEmpty()) {
      d.IdentificacaoPDV = v;
    } else {
      d.IdentificacaoPDV = QStringLiteral("0");
      c.Caixa = QStringLiteral("001");
    }
  } else if (comeca("Vendedor Padrão=")) {
    const QString v = trecho(l, 17, 4);
    if (!v.isEmpty()) d.VendedorPadrao = v;
  } else if (comeca("Caminho dos Arquivos de Carga"))
    d.CaminhoCarga = desde(l, 31);
  else if (comeca("Espaço entre Cupons"))
    d.EspacoEntreCupons = inteiro(desde(l, 21));
  else if (comeca("TEF")) {
    // Any other character leaves TEFConectado as it was.
    const QString v = coluna(l, 5);
    if (v == u"0")
      d.TEFConectado = false;
    else if (v == u"1")
      d.TEFConectado = true;
  } else if (comeca("CaminhoTEFVisaRedecardAmex")) {
    // The folder is expected without a final backslash, as one is added here: "C:\TEF" gives
    // "C:\TEF\tef_dial.exe" for the program and "C:\TEF\resp\" for the answers.
    const QString p = pasta(l, 28, 300);
    d.ExecutavelTEFDial = p + QStringLiteral("\\tef_dial.exe");
    d.PastaRespostaTEFDial = p + QStringLiteral("\\resp\\");
  } else if (comeca("CaminhoTEFTecBan")) {
    const QString p = pasta(l, 18, 300);
    d.ExecutavelTEFDisc = p + QStringLiteral("\\tef_disc.exe");
    d.PastaRespostaTEFDisc = p + QStringLiteral("\\resp\\");
  } else if (comeca("VersaoSweda"))
    d.VersaoSweda = desde(l, 13);

  // These labels are tested against the model held at this moment, so they count only below the
  // "Nome=" line. The 13 characters read there are just enough for "DATAREGIS MFD".
  if (d.ModeloImpressora == u"EPSON") {
    if (comeca("Ativar o uso da Guilhotina")) d.GuilhotinaEpson = coluna(l, 28) != u"0";
    if (comeca("Imprimir cupom adicional na Venda à Prazo")) d.CupomAdicionalPrazo = coluna(l, 43) != u"0";
    if (comeca("Configura Operador na Entrada do Sistema")) d.OperadorNaEntrada = coluna(l, 42) != u"0";
    if (comeca("Número de Linhas de impressão de Item")) d.LinhasItemEpson = inteiro(coluna(l, 39));
  } else if (d.ModeloImpressora == u"DATAREGIS" || d.ModeloImpressora == u"DATAREGIS MFD") {
    if (comeca("Versão da Epron=")) d.VersaoEprom = trecho(l, 17, 5);
    if (comeca("Ativar Guilhotina Dataregis=")) d.GuilhotinaDataregis = coluna(l, 29) != u"0";
    // Unlike the other numbers, a timeout that does not convert falls back to 30 instead of ending
    // the reading.
    if (comeca("TimeOutDataRegis=")) d.TimeOutDataregis = vd::strToInt(trecho(l, 18, 50).trimmed()).value_or(30);
  }

  // Five columns hold "False", and the trim drops what follows a shorter "True". From here on the
  // tests are independent of the chain above.
  if (comeca("TRNCENTRE Conectado=")) d.TrnCentreConectado = booleano(trecho(l, 21, 5).trimmed());
  if (comeca("PinPad TRNCENTRE=")) d.PinPadTrnCentre = booleano(trecho(l, 18, 5).trimmed());
  if (comeca("Caminho TRNCENTRE=")) {
    d.CaminhoTrnCentre = pasta(l, 19, 300);
    d.ExecutavelTrnCentre = d.CaminhoTrnCentre + QStringLiteral("\\ClientConnection.exe");
  }
  if (comeca("EPHARMA Conectado=")) d.EPharmaConectado = booleano(trecho(l, 19, 5).trimmed());
  if (comeca("Caminho EPHARMA=")) {
    d.CaminhoEPharma = pasta(l, 17, 300);
    d.ExecutavelEPharma = d.CaminhoEPharma + QStringLiteral("\\PBMS1.exe");
  }
  if (comeca("PHL Conectado=")) d.PharmaLinkConectado = booleano(trecho(l, 15, 5).trimmed());
  if (comeca("PHL Autentica=")) d.PharmaLinkAutentica = desde(l, 15).trimmed();
  if (comeca("PHL Terminal=")) d.PharmaLinkTerminal = desde(l, 14).trimmed();
  if (comeca("ModoCondensado=1")) d.ModoCondensado = true;
  if (comeca("ModoCondensado=0")) d.ModoCondensado = false;
  if (comeca("Nome do Computador Servidor=")) d.ServidorNome = pasta(l, 29, 500);
  if (comeca("Caminho do Banco de Dados do Servidor=")) d.ServidorCaminhoBanco = pasta(l, 39, 500);
  if (comeca("UsuarioDB=")) d.ServidorUsuario = pasta(l, 11, 500);
  if (comeca("SenhaDB=")) d.ServidorSenha = pasta(l, 9, 500);
}

// The three sub-model labels share one field, and each counts only for its own brand, so
// "ModeloImpressoraPadrão=" must come before them. The brand is not trimmed: a trailing space
// would make all three comparisons fail.
void linhaImporc(const QString& l) {
  ConfiguracaoDispositivos& d = contexto().dispositivos;
  auto comeca = [&](const char* rotulo) { return l.startsWith(QString::fromUtf8(rotulo)); };
  if (comeca("ModeloImpressoraPadrão=")) d.ModeloImpressoraPadrao = desde(l, 24);
  if (d.ModeloImpressoraPadrao == u"BEMATECH" && comeca("Modelo Bema=")) d.SubModeloImpressoraPadrao = desde(l, 13);
  if (d.ModeloImpressoraPadrao == u"DIEBOLD" && comeca("ModelDiebold=")) d.SubModeloImpressoraPadrao = desde(l, 14);
  if (d.ModeloImpressoraPadrao == u"ELGIN" && comeca("TipoElgin=")) d.SubModeloImpressoraPadrao = desde(l, 11);
  if (comeca("Guilhotina="))
    d.GuilhotinaImpressoraPadrao = coluna(l, 12) == u"1";
  else if (comeca("Espaço entre Cupons"))
    d.EspacoEntreCuponsPadrao = inteiro(desde(l, 21));
}

}  // namespace

void LeIMPFIS() {
  Contexto& c = contexto();
  // Settings without a line in the file keep the value they had, but the timeout starts again from
  // 0.
  c.dispositivos.TimeOutDataregis = 0;
  QStringList linhas;
  if (leLinhas(QStringLiteral("IMPFIS.TXT"), linhas)) {
    for (const QString& l : linhas) linhaImpfis(l);
    // Runs after the whole file, so that it shows the final value. When a line throws, neither
    // this call nor the reading of IMPORC.TXT takes place.
    if (c.pintaStatus) c.pintaStatus(c.dispositivos.ImpressoraConectada);
  }
  if (leLinhas(QStringLiteral("IMPORC.TXT"), linhas)) {
    c.dispositivos.GuilhotinaImpressoraPadrao = false;
    c.dispositivos.EspacoEntreCuponsPadrao = 0;
    for (const QString& l : linhas) linhaImporc(l);
  }
}

QString PastaFuncionalCard() {
  QStringList linhas;
  // Index 53 is the 54th line, hence the size test. The line is found by its position and not by
  // its label, so a line inserted above it in the file would shift the result.
  if (!leLinhas(QStringLiteral("IMPFIS.TXT"), linhas) || linhas.size() < 54) return {};
  return desde(linhas[53], 18).trimmed();
}

QString EstadoECF() {
  static const char* const nomes[] = {"Não Inicializada", "Desconhecido", "Livre",    "Venda",    "Pagamento",
                                      "Relatório",        "Bloqueada",    "Requer Z", "Requer X", "Nao Fiscal"};
  const Contexto& c = contexto();
  try {
    // A pending answer takes precedence, and the state is then not asked for. Both callbacks may
    // be unset.
    if (c.aguardandoRespostaImpressora && c.aguardandoRespostaImpressora()) return QStringLiteral("AguardandoResposta");
    if (!c.estadoImpressora) return QStringLiteral("Falha ao ler");
    const int e = c.estadoImpressora();
    // The bounds match the ten names, 0 to 9: state 2 gives "Livre", and 10 would read past the
    // table.
    if (e < 0 || e > 9) return QStringLiteral("Falha ao ler");
    return QString::fromUtf8(nomes[e]);
  } catch (...) {
    // An exception from a callback ends as text too, so AtualizaMensagemECF can show the result
    // without a handler of its own.
    return QStringLiteral("Falha ao ler");
  }
}

void AtualizaMensagemECF() {
  const Contexto& c = contexto();
  if (!c.mensagemECF) return;
  // With the SAT model the printer's state is not queried at all.
  if (c.dispositivos.ModeloImpressora != u"SAT")
    c.mensagemECF(QStringLiteral("Mensagem ECF: ") + EstadoECF());
  else
    c.mensagemECF(QStringLiteral("Mensagem SAT: Aguarde..."));
}

}  // namespace funcoes
