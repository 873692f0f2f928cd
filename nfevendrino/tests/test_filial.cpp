// The invoice handed to a branch: asked only when the customer is a company of the installation, and the import
// program of the program folder started with its eight arguments as a list, in the program folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "nfevendrino/filial.h"
#include "nfevendrino/tests/banconfe.h"
#include "shared/tests/sharedtest.h"
#include "platform/core/paths.h"

using namespace nfevendrino;
using sharedtest::u;

namespace {

class Filial : public nfetest::BancoNFe {
 protected:
  void SetUp() override {
    BancoNFe::SetUp();
    vd::setProgramFolder(pasta.path());
    c->execSQL(u("INSERT INTO EMPRESA (EMP_CODIGO, EMP_DESCRICAO, EMP_CGC) VALUES ('01', 'MATRIZ', '12345678000195')"));
    c->execSQL(
        u("INSERT INTO EMPRESA (EMP_CODIGO, EMP_DESCRICAO, EMP_CGC) VALUES ('02', 'FILIAL CENTRO', '12345678000276')"));
  }
  // The import program: writes its arguments and its working folder into a pipe the test reads.
  QString instalaPrograma() {
    const QString fifo = pasta.filePath(u("args.fifo"));
    EXPECT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString programa = pasta.filePath(u("NfeImportTool"));
    QFile f(programa);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; pwd; } > \"$(dirname \"$0\")/args.fifo\"\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return fifo;
  }
  static NotaFilial nota(const char* cnpj) {
    return {u("01"), u("VENDRINOfb"), u("OPERADOR"), u("NF"), u("1234"), u(cnpj)};
  }
  static void pergunta(sharedtest::ScriptedDialogs& s, bool sim) {
    s->expect(u("VENDRINO"), u("Atenção! O CNPJ desse cliente é igual ao CNPJ da Empresa 02 - FILIAL CENTRO. Deseja "
                               "importar automaticamente a NF-e para a devida filial?"))
        .answer(sim ? vd::MsgDlgBtn::Yes : vd::MsgDlgBtn::No);
  }
  vd::test::TempProgramFolder pasta;
};

TEST_F(Filial, AConfirmedBranchStartsTheImportWithItsArguments) {
  const QString fifo = instalaPrograma();
  sharedtest::ScriptedDialogs s;
  pergunta(s, true);
  ASSERT_TRUE(ImportaNotaFilial(*c, pasta.path(), nota("12345678000276")));
  QFile saida(fifo);
  ASSERT_TRUE(saida.open(QIODevice::ReadOnly));  // waits for the program to write
  EXPECT_EQ(QString::fromUtf8(saida.readAll()),
            u("02\nOPERADOR\nVENDRINOfb\ntpFornecedor\nTrue\n1234\nNF\n01\n") + QDir(pasta.path()).canonicalPath() +
                u("\n"));
}

TEST_F(Filial, NoBranchADeclinedOneOrAMissingProgramStartNothing) {
  sharedtest::ScriptedDialogs s;
  EXPECT_FALSE(ImportaNotaFilial(*c, pasta.path(), nota("99999999000191")));  // no question either
  pergunta(s, false);
  EXPECT_FALSE(ImportaNotaFilial(*c, pasta.path(), nota("12345678000276")));
  pergunta(s, true);
  EXPECT_FALSE(ImportaNotaFilial(*c, pasta.path(), nota("12345678000276")));  // no program: nothing told
}

}  // namespace
