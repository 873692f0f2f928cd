#pragma once
// Small routines the sale, cash and invoice screens call everywhere.
#include <QString>
#include <exception>
#include <typeinfo>

#include "shared/dialogos.h"

namespace funcoes {

// The quantity with the decimals of general parameter 4.18.090 ("0".."4"); whole quantities with none.
QString FormataQuantidade(double quantidade);
QString RemoveZerosEsquerda(const QString& texto);
QString AlinhaDireita(const QString& texto, int largura);
// "a/b/?" style questions: a trailing "/" before the last character is dropped with it.
QString RemoveSeparadorFinal(const QString& texto);
// Half away from zero on the decimal text of the value.
double ArredondaValor(int decimais, double valor);
// The value with "0." and as many "0" as the installation's price decimals.
QString FormataValorDecimais(double valor);
bool ExisteProdutoUsuario(const QString& usuario);
// Whether the card manager's client files are all in the folder (given with its trailing separator);
// names the first one missing.
bool VerificaArquivosSiTef(const QString& pasta);
// The latest other order with the product, as a text of labelled lines (Firebird only).
QString DadosUltimaVendaProduto(const QString& empresa, const QString& pedido, const QString& produto);

QString NomeDaClasse(const std::exception& e);

// This computer's name (15 characters) and the system user running the program (30), as audit rows keep them.
QString NomeComputador();
QString UsuarioWindows();

// Opens a dataset unless it is open; a failure closes it again and is shown in the suite's words.
template <typename DataSet>
bool AbreDataSet(DataSet& ds) {
  if (ds.isActive()) return true;
  try {
    ds.open();
    return true;
  } catch (const std::exception& e) {
    try {
      ds.close();
    } catch (...) {
    }
    MensagemSistema(QStringLiteral("Houve um erro na classe: ") + NomeDaClasse(e) +
                    QStringLiteral(" com a seguinte mensagem: ") + QString::fromUtf8(e.what()));
    return false;
  }
}

}  // namespace funcoes
