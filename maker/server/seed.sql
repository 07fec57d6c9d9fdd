-- Seed data of a new stand-in database: a few customers, users and accounts,
-- order history, add-on designs and one special-order request, enough for
-- every read of the programs to show real rows. Passwords are stored in their
-- ZOR_ENCRYPT form; the logins are user1/pass1, user2/pass2, staff/staff1 and
-- user3/pass3, an EC-service member without a customer code (and so without
-- a customer record).

INSERT INTO EC_CUSTOMER_MST VALUES
  ('NJP', 'C00001', '01', '株式会社サンプル機械', '設計部', '山田 太郎', '資材課', '鈴木 一郎'),
  ('NJP', 'C00002', '02', '有限会社テスト工業', '購買課', '佐藤 花子', '購買課', '佐藤 花子');

INSERT INTO NV_USER_MST VALUES
  ('NJP', 'user1', 'C00001', '10001', '山田 太郎', '設計部', '03-1234-5678', '03-1234-5679', 'yamada@example.jp'),
  ('NJP', 'user2', 'C00002', '10002', '佐藤 花子', '購買課', '06-2345-6789', '06-2345-6790', 'sato@example.jp'),
  ('NJP', 'staff', 'C00001', '10003', '田中 次郎', '生産技術課', '03-1234-5680', '03-1234-5679', 'tanaka@example.jp'),
  ('NJP', 'user3', '', '10004', '高橋 三郎', '品質保証課', '045-345-6789', '045-345-6790', 'takahashi@example.jp');

INSERT INTO NV_ACCOUNT_MST VALUES
  ('NJP', '10001', zor_encrypt('pass1')),
  ('NJP', '10002', zor_encrypt('pass2')),
  ('NJP', '10003', zor_encrypt('staff1')),
  ('NJP', '10004', zor_encrypt('pass3'));

INSERT INTO APCONTROL VALUES ('1', '1');

-- Order history of customer C00001: received (022) and shipped (032) rows.
INSERT INTO CHUMON20 VALUES
  ('022', '8', 'C00001', 'N2400101', '  PO-1001', 'SFJ20-100', 'SFJ20-100', 10, '20240105', '20240112', '0', '20240105093000', '110'),
  ('032', '8', 'C00001', 'N2400102', '  PO-1002', 'B1-SFJ-24000001', 'SFJ25-200', 4, '20240110', '20240117', '0', '20240110141500', '110'),
  ('022', '8', 'C00002', 'N2400103', 'PO-2001', 'PSFG8-50', 'PSFG8-50', 2, '20240111', '20240118', '0', '20240111100000', '110');
INSERT INTO CHUMON21 VALUES
  ('032', '8', 'C00001', 'N2300901', 'PO-0901', 'SFJ16-80', 'SFJ16-80', 20, '20231201', '20231208', '0', '20231201110000', '110');

-- Add-on machining designs of customer number 10001 saved yesterday.
INSERT INTO TB_CABINET VALUES
  ('P0001', julianday('now', 'localtime', '-1 day'), 'K1-SFJ-000001', 'SFJ20-100', 10001, 'S0001');
INSERT INTO TB_CABINET_DRAWATTRIBUTE VALUES
  ('S0001', '穴追加', 'USR-001', 'シャフト 追加工', '検図 一郎', '設計 次郎', '製図 三郎', '株式会社サンプル機械', 'DWG-001', 5);
INSERT INTO KAPA1DRAW (KBN, GYOUMKBN, TOKUCD, SINACD, SINANM, SCATALOG, SIIRECD, NUMMIN1, NUMMAX1, URI1, SITANKA1,
                       NOUKI1, TOUROKUDAY, KOUSINDAY, SEND_TO_DRAW, DRAW_KIND, CST_CD, BAITAI_KBN)
  VALUES ('942', '8', 'C00001', 'K1-SFJ-000001', 'シャフト 追加工', 'SFJ20-100-K1', 'S001', 1, 9999, 2500, 1500, 5,
          '20240101', '20240101', '1', '2', 10001, '1');

-- One answered special-order request with its detail row and history.
INSERT INTO BRIXO_ER_LIST (UKE_NO, ERKANRI_KEY, QUENO, VER, BRIXO_VER, STATUS, IRAI_DAY, ANS_DAY, REQANS_DAY,
                           TIMELIMIT, IS_NOUKI, NOUKI, CST_CD, MC, TOKUCD, TOKUNM, BUSHO, TANTOUCD, TANTOUNM,
                           LOGINID, TEL, FAX, EMAIL, BAITAI_KBN, EMAIL2)
  VALUES ('2401-0001', 'ER24010001', '0A1B2C3D', 0, '200', '4', julianday('2024-01-10 10:00:00'),
          julianday('2024-01-12 15:30:00'), julianday('2024-01-15 00:00:00'), '0', '0', julianday('2024-01-31'),
          10001, '01', 'C00001', '株式会社サンプル機械', '設計部', '10001', '山田 太郎', 'user1', '03-1234-5678',
          '03-1234-5679', 'yamada@example.jp', 'C', '');
INSERT INTO BRIXO_ER_DETAIL (UKE_NO, SEQ, IRAI_MTD, SINACD, CATALOGCODE, SINANM, SIIRECD, R1_MIN, R1_MAX, R1_URI,
                             R1_SIRE, R1_NOKI, R1_SDAY, R1_MEMO, BIKOU, NVR_MEMO, DRAW_KIND, MUKOU, DEF_RANGE_CNT)
  VALUES ('2401-0001', 1, '1', 'T1-SFJ-240001', 'SFJ20-100-X5', 'シャフト 特注', 'S001', 1, 10, 4800, 2900, 7,
          '', '', '端面に穴追加', '製作可能です', '2', '0', 1);
INSERT INTO BRIXO_ER_REV (UKE_NO, LOGINID, VER, REVISION, KOUSINDAY, KOUSINTIME)
  VALUES ('2401-0001', 'user1', 0, '見積依頼', '20240110', julianday('2024-01-10 10:00:00'));
INSERT INTO ERBUHIN VALUES ('ER24010001', 'SFJ20-100-X5', 'T1-SFJ-240001', '0');
INSERT INTO BRIXO_DRAWH (SEQH, SINACD, DRAW_KIND) VALUES (1, 'T1-SFJ-240001', '2');
UPDATE sequences SET value = 1 WHERE name IN ('BRIXO_ER_LIST_SEQ', 'BRIXO_ER_DETAIL_SEQ');
