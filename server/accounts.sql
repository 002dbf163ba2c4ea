-- The shared account that every installed Korvanta uses, with the least it
-- needs: it may add reports and read the blacklist and the released
-- revisions, nothing else. It can never read a report (nor the e-mail address
-- in one), change or delete a row, and it can log in only over TLS.
--
-- Run it as an administrator, with the feedback database selected and the
-- account's host pattern and password set first:
--
--   mariadb korvanta -e "SET @client_host='%', @client_password='...'; SOURCE accounts.sql;"
--
-- The password ends up in every installed copy's settings, so it protects
-- nothing by itself: the rights below are what keeps the reports private.

EXECUTE IMMEDIATE CONCAT('CREATE USER IF NOT EXISTS ''korvanta_client''@', QUOTE(@client_host),
                         ' IDENTIFIED BY ', QUOTE(@client_password), ' REQUIRE SSL');
EXECUTE IMMEDIATE CONCAT('ALTER USER ''korvanta_client''@', QUOTE(@client_host),
                         ' IDENTIFIED BY ', QUOTE(@client_password), ' REQUIRE SSL');

SET @client = CONCAT('''korvanta_client''@', QUOTE(@client_host));
SET @db = CONCAT('`', REPLACE(DATABASE(), '`', '``'), '`');

EXECUTE IMMEDIATE CONCAT('GRANT INSERT ON ', @db, '.`AjudaTradutor` TO ', @client);
EXECUTE IMMEDIATE CONCAT('GRANT INSERT ON ', @db, '.`Bugs` TO ', @client);
EXECUTE IMMEDIATE CONCAT('GRANT INSERT ON ', @db, '.`Sugestoes` TO ', @client);
EXECUTE IMMEDIATE CONCAT('GRANT INSERT ON ', @db, '.`Novidades` TO ', @client);
EXECUTE IMMEDIATE CONCAT('GRANT INSERT ON ', @db, '.`Instalacoes` TO ', @client);
EXECUTE IMMEDIATE CONCAT('GRANT SELECT ON ', @db, '.`ListaNegra` TO ', @client);
EXECUTE IMMEDIATE CONCAT('GRANT SELECT ON ', @db, '.`Atualizacao` TO ', @client);
