-- The online tables the program reads and writes, as the tests create them on a private server.
-- dcstud: the uploaded student list (13 loaded columns; the printed-certificate report sets fcertno
-- and fcertdate; a candidate's degree is listed once). dctran: the applications and their payments, read by the download.
CREATE TABLE dcstud (
  fregno VARCHAR(20) NOT NULL,
  fname VARCHAR(100),
  fcollcode VARCHAR(10),
  fdegree VARCHAR(10),
  fcaste VARCHAR(20),
  fcnvno VARCHAR(10),
  fcertno VARCHAR(20),
  fclass VARCHAR(50),
  fcyear VARCHAR(10),
  fcexam VARCHAR(50),
  ftotmax VARCHAR(10),
  ftotsec VARCHAR(10),
  fdeleted VARCHAR(1),
  fcertdate DATETIME NULL,
  UNIQUE KEY dcstud_candidate (fregno, fdegree)
);
CREATE TABLE dctran (
  FAPPNO VARCHAR(10) NOT NULL,
  FREGNO VARCHAR(10),
  FNAME VARCHAR(100),
  FDOB VARCHAR(20),
  FMOBILE VARCHAR(10),
  FEMAIL VARCHAR(100),
  FPOSTADDR1 VARCHAR(50),
  FPOSTADDR2 VARCHAR(50),
  FPOSTADDR3 VARCHAR(50),
  FPOSTADDR4 VARCHAR(50),
  FAMOUNT DECIMAL(12,2),
  FPHOTOPATH VARCHAR(200),
  FREGDATE DATETIME,
  FREGIP VARCHAR(20),
  FPAYTYPE VARCHAR(50),
  FPAYSTATUS VARCHAR(50),
  FPAYDATE VARCHAR(50),
  FTRANID VARCHAR(100),
  FCATPATH VARCHAR(200),
  FRECCER VARCHAR(20),
  FSCHEME VARCHAR(20),
  FCITY VARCHAR(100),
  FSTATE VARCHAR(100),
  FPINCODE VARCHAR(20)
);
