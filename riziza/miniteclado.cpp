/*
 * Turns the bytes of "MINITECLADO.TXT" into lines and finds which key a line sets and what its
 * value is. One constant table drives this: a reader splits the file with linhasMiniTeclado, asks
 * teclaDaLinha for the entry of each line, cuts the value with valorDaLinha and stores it through
 * the entry's member pointer. No state is kept between calls.
 */
#include "riziza/miniteclado.h"

#include "platform/core/cp1252.h"
#include "platform/core/paths.h"

namespace riziza {

namespace {

using M = MiniKeyboardMap;

// The first 18 entries must stay the commands, as kComandosMiniTeclado counts them. The first
// entry that starts a line wins, so no name may be the beginning of another; the closing "=" helps
// to keep them apart. "Virgula=" has no accent in the file although its caption has one.
const TeclaMiniTeclado kTeclas[] = {
    {"Leitura X=", 1, "edtLeituraX", "Leitura X", &M::TeclaLeituraX},
    {"SubTotal=", 1, "edtSubTotal", "Sub Total", &M::TeclaSubTotal},
    {"Seta Esquerda=", 1, "edtSetaEsquerda", "Seta para Esquerda", &M::TeclaSetaEsquerda},
    {"Seta Direita=", 1, "edtSetaDireita", "Seta para Direita", &M::TeclaSetaDireita},
    {"Cancela Item=", 1, "edtCancelaItem", "Cancela Item", &M::TeclaCancelaItem},
    {"Abre Venda=", 1, "edtAbreVenda", "Abre Venda", &M::TeclaAbreVenda},
    {"Consulta Item=", 1, "edtconsulta", "Consulta Item", &M::TeclaConsultaItem},
    {"Seleciona Cliente=", 1, "edtCliente", "Seleciona Cliente", &M::TeclaSelecionaCliente},
    {"Seleciona Produto=", 1, "edtProduto", "Seleciona Produto", &M::TeclaSelecionaProduto},
    {"Virgula=", 1, "edtVirgula", "Vírgula (,)", &M::TeclaVirgula},
    {"Apaga Caracter=", 1, "edtApagaCaracter", "Apaga Caracter", &M::TeclaApagaCaracter},
    {"Abre Gaveta=", 1, "edtAbreGaveta", "Abre Gaveta", &M::TeclaAbreGaveta},
    {"Multiplica Item=", 1, "edtMultiplicaItem", "Multiplica Item", &M::TeclaMultiplicaItem},
    {"Desconto Item=", 1, "edtDescItem", "Desconto Item", &M::TeclaDescontoItem},
    {"Troca Vendedor=", 1, "edtTrocaVendedor", "Troca Vendedor", &M::TeclaTrocaVendedor},
    {"Imprime Cheque=", 1, "edtCheque", "Imprime Cheque", &M::TeclaImprimeCheque},
    {"Operações=", 1, "edtOperacoes", "Operações", &M::TeclaOperacoes},
    {"Sair do Sistema=", 1, "edtSair", "Sair do Sistema", &M::TeclaSairSistema},
    {"Tecla Produto1=", 1, "edtproduto1", "Produto 1", &M::TeclaProduto1},
    {"Produto1=", 13, "edtcodproduto1", "Cód. Barras", &M::MiniProduto1},
    {"Tecla Produto2=", 1, "edtproduto2", "Produto 2", &M::TeclaProduto2},
    {"Produto2=", 13, "edtcodproduto2", "Cód. Barras", &M::MiniProduto2},
    {"Tecla Produto3=", 1, "edtproduto3", "Produto 3", &M::TeclaProduto3},
    {"Produto3=", 13, "edtcodproduto3", "Cód. Barras", &M::MiniProduto3},
    {"Tecla Produto4=", 1, "edtproduto4", "Produto 4", &M::TeclaProduto4},
    {"Produto4=", 13, "edtcodproduto4", "Cód. Barras", &M::MiniProduto4},
};

}  // namespace

// The span looks at a constant table that lives as long as the program, so callers may keep it.
std::span<const TeclaMiniTeclado> teclasMiniTeclado() {
  return kTeclas;
}

// The match is case-sensitive and begins at the first character, so a line with a leading blank
// gives null. The pointer leads into the constant table and must not be deleted.
const TeclaMiniTeclado* teclaDaLinha(const QString& linha) {
  for (const TeclaMiniTeclado& t : kTeclas)
    if (linha.startsWith(QString::fromUtf8(t.chave))) return &t;
  return nullptr;
}

// "Produto1=" is 9 characters long, so up to 13 characters are taken from position 9. A shorter
// line gives what is there, possibly nothing, and blanks are kept. The name is measured after
// decoding: "Operações=" is 10 characters but 12 bytes.
QString valorDaLinha(const TeclaMiniTeclado& tecla, const QString& linha) {
  return linha.mid(QString::fromUtf8(tecla.chave).size(), tecla.tamanho);
}

QString arquivoMiniTeclado() {
  return vd::programFile(QStringLiteral("MINITECLADO.TXT"));
}

// Splits at the line feed and drops one carriage return, so files with either line end read alike.
// A file ending in a line feed yields a last empty entry, which matches no key.
QStringList linhasMiniTeclado(const QByteArray& conteudo) {
  QStringList linhas = vd::cp1252::decode(conteudo).split(u'\n');
  for (QString& l : linhas)
    if (l.endsWith(u'\r')) l.chop(1);
  return linhas;
}

}  // namespace riziza
